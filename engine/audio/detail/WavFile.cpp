/*
 * Reads WAV files in two ways. ReadWavHeader walks the chunks with small positioned reads and
 * gives up with an empty result on anything unusual, while DecodeWavS16 lets SDL load the whole
 * file and converts it to 16-bit samples. The header path never touches the sample data; it only
 * records where the data lies and how long it is.
 */
#include "engine/audio/detail/WavFile.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace eng::detail {
namespace {

constexpr int kTagPcm = 1;
constexpr int kTagFloat = 3;
constexpr int kTagALaw = 6;
constexpr int kTagMuLaw = 7;
constexpr int kTagExtensible = 0xFFFE;

// Assembles a little-endian number from its last byte down, whatever the machine's own byte order:
// 44 AC 00 00 gives 44100. Four bytes is the most the result can hold.
std::uint32_t Le(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// A file read at offsets: the first bytes, where a plain file's chunk headers are, in one read (the
// game's start reads every clip's header); anything further on at its offset.
class HeaderReader {
public:
    explicit HeaderReader(const std::string& file) : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat st {};
        // Ok() stays false for a file that cannot be opened or is not a regular one; a descriptor
        // that did open is still closed by the destructor.
        if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return;
        size_ = static_cast<std::uint64_t>(st.st_size);
        prefixBytes_ =
            Pread(0, prefix_.data(), static_cast<std::size_t>(std::min<std::uint64_t>(size_, kPrefix)));
        ok_ = true;
    }
    ~HeaderReader() {
        if (fd_ >= 0) ::close(fd_);
    }
    HeaderReader(const HeaderReader&) = delete;
    HeaderReader& operator=(const HeaderReader&) = delete;

    bool Ok() const { return ok_; }
    std::uint64_t Size() const { return size_; }
    // All `n` bytes at `at`, or false.
    bool Read(std::uint64_t at, void* out, std::size_t n) {
        // prefixBytes_ is what was really read, so a short file is never served from the zeroed
        // rest of the array. A read that crosses the end of the prefix goes to the file as a
        // whole.
        if (at + n <= prefixBytes_) {
            std::memcpy(out, prefix_.data() + at, n);
            return true;
        }
        return Pread(at, out, n) == n;
    }

private:
    static constexpr std::size_t kPrefix = 512;
    std::size_t Pread(std::uint64_t at, void* out, std::size_t n) {
        std::size_t done = 0;
        while (done < n) {
            const ssize_t got =
                ::pread(fd_, static_cast<char*>(out) + done, n - done, static_cast<off_t>(at + done));
            // A read interrupted by a signal is tried again. End of file or another error ends the
            // loop with a short count, which Read reports as false.
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }
    int fd_;
    bool ok_ = false;
    std::uint64_t size_ = 0;
    std::array<unsigned char, kPrefix> prefix_{};
    std::size_t prefixBytes_ = 0;
};

}  // namespace

std::optional<WavHeader> ReadWavHeader(const std::string& file) {
    HeaderReader in(file);
    if (!in.Ok()) return std::nullopt;
    const std::uint64_t fileSize = in.Size();
    unsigned char riff[12];
    if (!in.Read(0, riff, sizeof riff)) return std::nullopt;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return std::nullopt;
    // A RIFF size that disagrees with the file is for the full reader's rules to judge.
    if (Le(riff + 4, 4) + 8ull != fileSize) return std::nullopt;

    WavHeader h;
    bool haveFormat = false;
    std::uint64_t at = 12;
    // Starts after the 12-byte RIFF header. Fewer than 8 bytes left cannot hold a chunk header, so
    // such a tail ends the walk without an error.
    while (at + 8 <= fileSize) {
        unsigned char chunk[8];
        if (!in.Read(at, chunk, 8)) return std::nullopt;
        // Kept in 64 bits so that adding a chunk size near 4 GB to the offset cannot wrap round
        // and pass the bounds check.
        const std::uint64_t size = Le(chunk + 4, 4);
        const std::uint64_t body = at + 8;
        if (body + size > fileSize) return std::nullopt;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Bytes beyond a short format chunk stay zero. The plain form needs 16 of them, the
            // extensible form all 40.
            std::array<unsigned char, 40> f{};
            if (size < 16 || haveFormat) return std::nullopt;
            if (!in.Read(body, f.data(), static_cast<std::size_t>(std::min<std::uint64_t>(size, 40))))
                return std::nullopt;
            h.formatTag = static_cast<int>(Le(&f[0], 2));
            h.channels = static_cast<int>(Le(&f[2], 2));
            h.frequency = static_cast<int>(Le(&f[4], 4));
            h.blockAlign = static_cast<int>(Le(&f[12], 2));
            h.bits = static_cast<int>(Le(&f[14], 2));
            if (h.formatTag == kTagExtensible) {
                // The sub-format's first two bytes are the plain format tag.
                if (size < 40 || static_cast<int>(Le(&f[18], 2)) != h.bits) return std::nullopt;
                h.formatTag = static_cast<int>(Le(&f[24], 2));
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "fact", 4) == 0) {
            return std::nullopt;  // a stated sample count: the full reader knows how it is honoured
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The format has to come before the data. The walk stops at the first data chunk, so
            // chunks after it are not looked at.
            if (!haveFormat) return std::nullopt;
            h.dataOffset = body;
            h.dataBytes = size;
            break;
        }
        // A 17-byte chunk whose body starts at 20 is followed by one pad byte, so the next header
        // is at 38.
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    // An offset of 0 means no data chunk was found, since a real one lies after the RIFF header.
    if (!haveFormat || h.dataOffset == 0) return std::nullopt;
    switch (h.formatTag) {
        case kTagPcm:
            if (h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32) return std::nullopt;
            h.kind = WavHeader::Kind::Pcm;
            break;
        case kTagFloat:
            if (h.bits != 32) return std::nullopt;
            h.kind = WavHeader::Kind::Float;
            break;
        case kTagALaw:
        case kTagMuLaw:
            if (h.bits != 8) return std::nullopt;
            h.kind = WavHeader::Kind::Other;
            break;
        default:
            return std::nullopt;
    }
    // The frame size must match the format, for example 2 channels of 16 bits make 4 bytes. This
    // also keeps blockAlign above zero, so Frames() divides by a true frame size.
    if (h.channels < 1 || h.blockAlign != h.channels * h.bits / 8) return std::nullopt;
    return h;
}

// The channel count and rate are set as soon as the file loads, so they may be filled in even when
// the conversion then fails. SDL's own buffer is freed on every path after a successful load.
bool DecodeWavS16(const std::string& file, int& channels, int& frequency, std::vector<std::uint8_t>& out,
                  std::string& error) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &length)) {
        error = SDL_GetError();
        return false;
    }
    channels = spec.channels;
    frequency = spec.freq;
    // Whatever the file holds (8/16/24/32-bit, float, A-law...), 16-bit samples at its own rate.
    SDL_AudioCVT cvt;
    // Only the sample format changes here. The result is negative when no conversion exists, 0
    // when none is needed and 1 when SDL_ConvertAudio has to run.
    const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                        spec.channels, spec.freq);
    if (built < 0) {
        error = "an audio format the game cannot play";
        SDL_FreeWAV(buffer);
        return false;
    }
    // One copy: the conversion runs in place in the kept buffer.
    out.assign(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(1, cvt.len_mult)), 0);
    if (length > 0) std::memcpy(out.data(), buffer, length);
    SDL_FreeWAV(buffer);
    std::size_t converted = length;
    // With 0 the copied bytes are already the result. Otherwise SDL rewrites them in place and
    // len_cvt gives the new size: 1000 bytes of 8-bit sound become 2000, which is why the buffer
    // was sized by len_mult.
    if (built == 1) {
        cvt.buf = out.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            error = std::string("could not be converted (") + SDL_GetError() + ")";
            out.clear();
            return false;
        }
        converted = static_cast<std::size_t>(cvt.len_cvt);
    }
    // Drops an incomplete last frame: in stereo a frame is 4 bytes, so 4002 converted bytes are
    // cut to 4000.
    const std::size_t frameBytes =
        sizeof(std::int16_t) * static_cast<std::size_t>(std::max<int>(1, spec.channels));
    out.resize(converted / frameBytes * frameBytes);
    out.shrink_to_fit();
    return true;
}

}  // namespace eng::detail
