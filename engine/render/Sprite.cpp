/*
 * Builds sprites and serves the library that finds them by name, putting work off until something
 * asks for it. Loading skims each JSON file for the names it defines and records which file owns
 * each; a lookup then parses the owning file whole and makes its sprites. A picture's path is
 * checked at that parse, its SVG text is read on the first Picture() call, and a readable sprite's
 * pixels are drawn on the first Texture() call. Files are taken in listing order and a later one
 * takes over a name, so each delayed parse checks ownership before it stores anything. Bad input
 * is logged and replaced by a plain or partly default sprite where possible, not thrown.
 */
#include "engine/render/Sprite.h"

#include <cmath>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <tuple>

#include <pugixml.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/render/detail/SvgPixels.h"
#include "engine/resources/Resources.h"

namespace eng {

// The pivot arrives as a fraction of the rectangle and is kept in pixels. With a 200 x 100
// rectangle, pivot (0.5, 0.5) and 100 pixels per unit, pivot_ is (100, 50) and Measure gives the
// local rectangle (-1, -0.5, 2, 1).
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, std::string name) {
    std::shared_ptr<Sprite> s(new Sprite());
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = {pivot.x * rect.width, pivot.y * rect.height};
    // Sizes are divided by this scale, so zero, a negative number or NaN falls back to the
    // default.
    s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit;
    // Reads s->texture_, as the parameter was moved from above. A sprite with neither a name nor a
    // texture stays unnamed.
    s->name_ = name.empty() && s->texture_ ? s->texture_->Name() : std::move(name);
    // Measure uses the rectangle, pivot and scale, so it must follow all three.
    s->Measure();
    return s;
}

std::shared_ptr<Sprite> Sprite::CreatePlaceholder(const PlaceholderSpriteDef& def) {
    std::shared_ptr<Sprite> s(new Sprite());
    s->name_ = def.name;
    s->pixelsPerUnit_ = def.pixelsPerUnit > 0 ? def.pixelsPerUnit : kDefaultPixelsPerUnit;
    // World units become pixels: 1.5 units at 100 pixels per unit is 150. A negative size counts
    // as zero, which leaves an empty rectangle unless the sprite is readable.
    s->rect_ = {0, 0, std::max(def.size.x, 0.0f) * s->pixelsPerUnit_,
                std::max(def.size.y, 0.0f) * s->pixelsPerUnit_};
    s->readable_ = def.readable;
    // Rounding changes the world size too, since Size() divides this rectangle by the scale. At
    // 100 pixels per unit, a width of 0.333 becomes 33 pixels (0.33 units), a width of 30 is cut
    // from 3000 to 2048 pixels (20.48 units), and a width of zero becomes one pixel.
    if (s->readable_) {
        // Whole pixels, so that the texture covers the rectangle exactly.
        s->rect_.width = std::clamp(std::round(s->rect_.width), 1.0f, static_cast<float>(kMaxReadablePixels));
        s->rect_.height =
            std::clamp(std::round(s->rect_.height), 1.0f, static_cast<float>(kMaxReadablePixels));
    }
    // Taken from the final rectangle, after rounding and clamping, so that the pivot keeps its
    // fraction of what is really drawn.
    s->pivot_ = {def.pivot.x * s->rect_.width, def.pivot.y * s->rect_.height};
    s->Measure();
    s->color_ = def.color;
    s->outline_ = def.outline;
    s->picture_ = def.picture;
    // A picture already in memory wins over a file. For a file just the path and message prefix
    // are stored; Picture() triggers the read.
    if (!s->picture_ && !def.pictureFile.empty())
        s->pendingPicture_ = std::make_unique<PendingPicture>(
            PendingPicture{def.pictureFile, def.picturePath, def.pictureContext});
    return s;
}

// Reached from Texture() while texture_ is still null, so it runs once per readable sprite. It is
// const because the texture is a mutable cache. The casts lose nothing, as CreatePlaceholder left
// whole numbers from 1 to kMaxReadablePixels in the rectangle.
void Sprite::MakePixels() const {
    const int w = static_cast<int>(rect_.width), h = static_cast<int>(rect_.height);
    texture_ = Texture2D::Create(
        {.width = w, .height = h, .name = name_, .readable = true, .fill = Color32::From(color_)});
    // Calls Picture() rather than testing picture_, because a pending file has to be read first.
    // Without a picture the texture keeps the colour it was created with.
    if (!Picture()) return;
    std::string error;
    if (!detail::DrawSvg(picture_->svg, *texture_, error)) {
        // A drawing that failed may have left marks, so the whole texture is filled again.
        texture_->Fill(Color32::From(color_));
        Log::Error(picture_->path + ": " + error + "; readable sprite '" + name_ +
                   "' is filled with its colour");
    }
    texture_->Apply();
}

// The picture files of the folders entries name pictures in, each folder listed once: a look-up per
// picture cost the start several file-system calls for each of hundreds of sprites.
namespace detail {
class PictureFolders {
public:
    // Holds a reference, so the resources must outlive this object.
    explicit PictureFolders(const Resources& resources) : resources_(resources) {}
    // What Resources::Locate finds for the resource path "<folder>/<name>"; none when nothing.
    const Resources::FolderFile* Find(std::string_view folder, std::string_view name) {
        // The first question about a folder lists it, and later ones use that listing even if it
        // came back empty. A file added to the folder afterwards is therefore not seen until
        // Reload drops this object and the next load makes a new one.
        auto it = folders_.find(folder);
        if (it == folders_.end()) it = folders_.emplace(std::string(folder), resources_.ListFiles(folder)).first;
        const auto file = it->second.find(name);
        return file == it->second.end() ? nullptr : &file->second;
    }

private:
    const Resources& resources_;
    StringMap<StringMap<Resources::FolderFile>> folders_;
};
}  // namespace detail

namespace {

// The picture file an entry names; none (and `error` says why) when the path or the file is refused.
// Only looked at here: its text (and its size) is read when the picture is first needed
// (ReadPictureFile).
std::optional<std::filesystem::path> LocatePicture(detail::PictureFolders& folders, const std::string& picture,
                                                   std::string& error) {
    const std::string quoted = "picture '" + picture + "'";
    // Checked before the file system sees it: the path must stay inside the sprites folder.
    bool escapes = picture.empty() || picture.front() == '/' || picture.find('\\') != std::string::npos ||
                   picture.find(':') != std::string::npos || picture.find('\0') != std::string::npos;
    // Walks the segments between slashes. "svg/Cupid.svg" gives "svg" and "Cupid.svg" and passes;
    // "svg/../a.svg" stops at "..". The bound is <= so that a trailing slash, as in "svg/", yields
    // a last empty segment and is refused.
    for (std::size_t start = 0; !escapes && start <= picture.size();) {
        const std::size_t end = std::min(picture.find('/', start), picture.size());
        const std::string_view segment = std::string_view(picture).substr(start, end - start);
        escapes = segment.empty() || segment == "." || segment == "..";
        start = end + 1;
    }
    if (escapes) {
        error = quoted + " is not a relative path inside the sprites folder";
        return std::nullopt;
    }
    // Five characters is the shortest name with something before the extension, such as "a.svg".
    // The comparison is case-sensitive, so "a.SVG" is refused.
    if (picture.size() < 5 || picture.compare(picture.size() - 4, 4, ".svg") != 0) {
        error = quoted + " is not an .svg file";
        return std::nullopt;
    }
    const std::string path = "sprites/" + picture;
    // The "sprites/" prefix guarantees a slash. "svg/Cupid.svg" splits into folder "sprites/svg"
    // and file "Cupid.svg"; a bare "Cupid.svg" is looked up in "sprites".
    const std::size_t slash = path.rfind('/');
    const Resources::FolderFile* file =
        folders.Find(std::string_view(path).substr(0, slash), std::string_view(path).substr(slash + 1));
    // A link could lead anywhere; pictures are plain files.
    if (!file || file->link) {
        error = quoted + ": no such file " + path;
        return std::nullopt;
    }
    return std::filesystem::path(file->path);
}

// The located picture's text; none (and `error` says why) when it is not a well-formed SVG file.
std::shared_ptr<const SpritePicture> ReadPictureFile(const std::filesystem::path& file, const std::string& path,
                                                     std::string& error) {
    // Drops the prefix LocatePicture's caller put on, so messages quote the path as the entry
    // wrote it. The path must start with "sprites/"; a shorter string would make substr throw.
    const std::string quoted = "picture '" + path.substr(std::string_view("sprites/").size()) + "'";
    auto out = std::make_shared<SpritePicture>();
    out->path = path;
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    if (ec) {
        error = quoted + ": " + path + " is no longer a readable file";
        return nullptr;
    }
    // Tested before the buffer is sized, so an oversized file costs no memory. A file of exactly
    // the limit is accepted.
    if (bytes > kMaxPictureBytes) {
        error = quoted + ": " + path + " is larger than " + std::to_string(kMaxPictureBytes / 1024) + " KiB";
        return nullptr;
    }
    out->svg.resize(static_cast<std::size_t>(bytes));
    // A file that could not be opened, or that shrank after its size was taken, fails the read. An
    // empty file has no "<svg" and is refused here as well.
    if (!in.read(out->svg.data(), static_cast<std::streamsize>(out->svg.size())) ||
        out->svg.find("<svg") == std::string::npos) {
        error = quoted + ": " + path + " is not a readable SVG file";
        return nullptr;
    }
    // A picture that is not well-formed never reaches the rasteriser; document types are refused so
    // no entity is ever expanded.
    pugi::xml_document doc;
    // load_buffer parses a copy, so out->svg stays as read for the rasteriser.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(out->svg.data(), out->svg.size(), pugi::parse_default & ~pugi::parse_doctype);
    // With doctype parsing off, pugixml skips a document type without an error, so the text itself
    // is searched for one. The search also refuses a file that has those characters inside a
    // comment.
    if (!parsed || !doc.child("svg") || out->svg.find("<!DOCTYPE") != std::string::npos) {
        error = quoted + ": " + path + " is not a well-formed SVG file";
        return nullptr;
    }
    return out;
}

}  // namespace

void Sprite::ReadPendingPicture() const {
    // Moving the pointer out clears pendingPicture_, so Picture() does not come here again: a
    // refused file is read once and logged once, and picture_ stays null.
    const std::unique_ptr<PendingPicture> pending = std::move(pendingPicture_);
    std::string error;
    picture_ = ReadPictureFile(pending->file, pending->path, error);
    if (!picture_) Log::Error(pending->context + error + ", drawn as its colour");
}

namespace {

// The quick pass over a sprite file: the names its "sprites" and its "sheets" define, without parsing
// the values. False for anything it does not follow (the full parse then says what is wrong): a
// top-level key other than those two, an escaped key, a value of the wrong kind, a broken shape.
class SpriteFileSkim {
public:
    // The names handed out are views into this text, which must outlive them and stay where it is.
    explicit SpriteFileSkim(std::string_view text) : text_(text) {}

    // On false the two lists may already hold some names, so the caller must ignore them.
    bool Run(std::vector<std::string_view>& sprites, std::vector<std::string_view>& sheets) {
        bool seenSprites = false, seenSheets = false;
        if (!Take('{')) return false;
        if (Take('}')) return false;  // neither list: the full parse logs it
        do {
            std::string_view key;
            if (!Key(key) || !Take(':')) return false;
            // A second "sprites" or "sheets" key fails its seen test and falls through to the last
            // branch, which leaves the repeat to the full parse.
            if (key == "sprites" && !seenSprites) {
                seenSprites = true;
                if (!Names(sprites)) return false;
            } else if (key == "sheets" && !seenSheets) {
                seenSheets = true;
                if (!Names(sheets)) return false;
            } else {
                return false;
            }
        } while (Take(','));
        if (!Take('}')) return false;
        SkipSpace();
        // Anything but white space after the closing brace makes the skim fail.
        return at_ == text_.size();
    }

private:
    void SkipSpace() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }
    // Skips leading white space even when the character does not match, but consumes the character
    // itself just on a match. Callers can therefore try one character after another.
    bool Take(char c) {
        SkipSpace();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // A key without escapes (those go to the full parse, which decodes them).
    bool Key(std::string_view& key) {
        if (!Take('"')) return false;
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] != '"') {
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // there and look like control characters.
            if (text_[at_] == '\\' || static_cast<unsigned char>(text_[at_]) < 0x20) return false;
            ++at_;
        }
        if (at_ == text_.size()) return false;
        key = text_.substr(start, at_ - start);
        ++at_;
        return true;
    }
    // An object's keys, each value skipped.
    bool Names(std::vector<std::string_view>& out) {
        if (!Take('{')) return false;
        // An empty object is accepted and adds no names. A trailing comma is not: after it Key
        // finds no quote and the skim fails.
        if (Take('}')) return true;
        do {
            std::string_view key;
            if (!Key(key) || !Take(':') || !SkipValue()) return false;
            out.push_back(key);
        } while (Take(','));
        return Take('}');
    }
    // Any value, with brackets matched outside strings, up to the comma or the closing bracket after
    // it; what lies between is the full parse's to check.
    bool SkipValue() {
        // In {"A": {"size": [1, 2]}, "B": {}} the value of "A" raises the depth to 2 at the square
        // bracket, so the comma between 1 and 2 is passed over; the comma before "B" is met at
        // depth 0 and ends the value.
        SkipSpace();
        int depth = 0;
        for (; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            if (c == '"') {
                // A backslash skips the character after it, so an escaped quote does not end the
                // string. That skip can step past the end of the text, hence the >= below.
                for (++at_; at_ < text_.size() && text_[at_] != '"'; ++at_)
                    if (text_[at_] == '\\') ++at_;
                if (at_ >= text_.size()) return false;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                // A closing bracket at depth 0 belongs to the enclosing object and is left for
                // Names to take.
                if (depth == 0) return true;
                --depth;
            } else if (c == ',' && depth == 0) {
                return true;
            }
        }
        return false;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

// The constructor and destructor are defined here, where PictureFolders is a complete type; the
// header just declares it, and unique_ptr needs the full type to delete it.
SpriteLibrary::SpriteLibrary() = default;
SpriteLibrary::~SpriteLibrary() = default;

void SpriteLibrary::EnsureLoaded() {
    // Without a current engine nothing is read and loaded_ stays false, so the next lookup tries
    // again. Until then the table holds just what Add put there.
    if (!loaded_ && Engine::HasCurrent()) Load(Engine::Current().Assets());
}

// Tries the sprites already made, then parses the file that owns the name. The second look-up is
// needed because that file may turn out to be invalid; it is marked parsed all the same, so later
// calls return null without another parse or log.
std::shared_ptr<Sprite> SpriteLibrary::Find(std::string_view name) {
    EnsureLoaded();
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    if (auto owner = owner_.find(name); owner != owner_.end() && !files_[owner->second].parsed) {
        ParseFile(owner->second, false);
        if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    }
    return nullptr;
}

void SpriteLibrary::Add(std::shared_ptr<Sprite> sprite) {
    if (!sprite) return;
    EnsureLoaded();
    // Loading first and then dropping the file's ownership keeps a later ParseFile from replacing
    // this sprite with the file's own. A sheet already resolved keeps the sprite it found earlier.
    if (auto owner = owner_.find(sprite->Name()); owner != owner_.end()) owner_.erase(owner);
    // The key is the name at this moment, so a later SetName does not move the entry. std::move is
    // a mere cast, so the name is still readable when the key is formed.
    sprites_[sprite->Name()] = std::move(sprite);
}

// Sprites added at run time are forgotten too, and references returned by FindSheet for existing
// sheets end here. Sprites that callers hold by shared pointer live on.
void SpriteLibrary::Reload() {
    loaded_ = false;
    resources_ = nullptr;
    pictureFolders_.reset();
    files_.clear();
    owner_.clear();
    sprites_.clear();
    sheets_.clear();
}

// Two delayed steps run at most once per sheet: parsing the declaring file fills its names, then
// ResolveSheet turns names into sprites. The order matters, as resolving first would find an empty
// list. The returned reference lasts until Reload.
const std::vector<std::shared_ptr<Sprite>>& SpriteLibrary::FindSheet(std::string_view path) {
    static const std::vector<std::shared_ptr<Sprite>> none;
    EnsureLoaded();
    auto it = sheets_.find(path);
    if (it == sheets_.end()) return none;
    if (!files_[it->second.file].parsed) ParseFile(it->second.file, false);
    Sheet& sheet = it->second;  // a parse adds no sheet: the reference holds
    if (!sheet.resolved) ResolveSheet(sheet, path);
    return sheet.sprites;
}

std::size_t SpriteLibrary::Count() {
    EnsureLoaded();
    for (std::uint32_t i = 0; i < files_.size(); ++i)
        if (!files_[i].parsed) ParseFile(i, false);
    return sprites_.size();
}

void SpriteLibrary::ParseAll() {
    // Called for its parsing: the sheets' names must be filled before they are resolved. Resolving
    // inserts no sheet, so the loop can walk the map meanwhile.
    Count();
    for (auto& [path, sheet] : sheets_)
        if (!sheet.resolved) ResolveSheet(sheet, path);
}

void SpriteLibrary::Load(Resources& resources) {
    loaded_ = true;
    resources_ = &resources;
    pictureFolders_ = std::make_unique<detail::PictureFolders>(resources);
    // These views point into the current file's text. They are used up and cleared before the next
    // push_back, which may move the File objects and their strings.
    std::vector<std::string_view> names, sheets;
    for (std::string& path : resources.ListFolder("sprites")) {
        std::string where;
        std::optional<std::string> text = resources.ReadJsonText(path, &where);
        if (!text) continue;
        const auto index = static_cast<std::uint32_t>(files_.size());
        files_.push_back({std::move(path), std::move(where), std::move(*text)});
        names.clear();
        sheets.clear();
        // Parsing at once, in the file's turn, keeps the rule that later files win: this file
        // claims its names over earlier ones, and files after it can still take them.
        if (!SpriteFileSkim(files_.back().text).Run(names, sheets)) {
            ParseFile(index, true);
            continue;
        }
        // A later file's name wins: what an earlier file made under it goes.
        for (const std::string_view name : names) {
            // For example, if files 0 and 2 both define "Cup", the owner ends as 2, and when file
            // 0 is parsed its "Cup" is skipped. The erase covers an earlier file that was parsed
            // at once and has already made the sprite.
            owner_[std::string(name)] = index;
            if (auto it = sprites_.find(name); it != sprites_.end()) sprites_.erase(it);
        }
        for (const std::string_view sheet : sheets) {
            auto [it, fresh] = sheets_.try_emplace(std::string(sheet));
            if (!fresh)
                Log::Error(files_.back().path + ".json: sheet '" + it->first +
                           "' is declared twice; the last one holds");
            // Replaces the whole record, so names that an earlier, already parsed file filled in
            // do not mix with this file's.
            it->second = Sheet{.file = index};
        }
    }
}

// Runs once per file. A lookup passes claim as false, and the file then makes just the sprites and
// fills just the sheets still recorded as its own.
void SpriteLibrary::ParseFile(std::uint32_t index, bool claim) {
    File& file = files_[index];
    // Set before anything can fail, so a broken file is not parsed and logged again at each
    // lookup.
    file.parsed = true;
    // The text moves to a local and is freed on return; what stays in memory is the file's paths
    // and the sprites made from it.
    const std::string text = std::move(file.text);
    file.text = std::string();
    const std::string& path = file.path;
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        Log::Error("Resources: " + file.where + " is not valid JSON");
        return;
    }
    const nlohmann::json* doc = &parsed;
    // The value readers want a context for object references. A sprite file has no scene objects,
    // so each reference resolves to null.
    struct NoRefs : FieldContext {
        GameObject* ResolveObject(const nlohmann::json&, std::string&) override { return nullptr; }
    } ctx;
    static constexpr std::string_view kEntryKeys[] = {"size",          "color",   "pivot",   "outline",
                                                      "pixelsPerUnit", "picture", "readable"};
    const auto list = doc->is_object() ? doc->find("sprites") : doc->end();
    const auto sheetList = doc->is_object() ? doc->find("sheets") : doc->end();
    // Either list may be missing, but not both. A "sprites" value that is not an object rejects
    // the whole file, its sheets included.
    if ((list == doc->end() && sheetList == doc->end()) || (list != doc->end() && !list->is_object())) {
        Log::Error(path + ".json: a sprite file is {\"sprites\": {\"Name\": {...}}}");
        return;
    }
    for (const auto& [key, value] : doc->items())
        if (key != "sprites" && key != "sheets")
            Log::Error(path + ".json: unknown key '" + key + "' (a sprite file holds \"sprites\" and \"sheets\")");
    if (sheetList != doc->end()) {
        if (!sheetList->is_object()) {
            Log::Error(path + ".json: \"sheets\" is {\"Path/of/sheet\": [\"Sprite\", ...]}");
        } else {
            for (const auto& [name, elements] : sheetList->items()) {
                // A sheet the skim indexed stays in the table with no names, so FindSheet returns
                // an empty list for it.
                if (!elements.is_array()) {
                    Log::Error(path + ".json: sheet '" + name + "' is a list of sprite names");
                    continue;
                }
                auto it = sheets_.find(name);
                if (claim) {
                    bool fresh = false;
                    std::tie(it, fresh) = sheets_.try_emplace(name);
                    if (!fresh)
                        Log::Error(path + ".json: sheet '" + name + "' is declared twice; the last one holds");
                    it->second = Sheet{.file = index};
                }
                if (it == sheets_.end() || it->second.file != index) continue;  // a later file's
                // An element that is not text is kept as an empty optional, so the elements after
                // it keep their indices.
                for (const nlohmann::json& n : elements)
                    it->second.names.push_back(n.is_string() ? std::optional(n.get<std::string>()) : std::nullopt);
            }
        }
    }
    if (list == doc->end()) return;
    // Problems gather in one message and the sprite is made regardless: an entry that is not an
    // object becomes a white 1 x 1 placeholder under its name.
    for (const auto& [name, entry] : list->items()) {
        PlaceholderSpriteDef def;
        def.name = name;
        std::string error;
        if (!entry.is_object()) {
            error = "an entry is a JSON object";
        } else {
            for (const auto& [key, value] : entry.items())
                if (std::find(std::begin(kEntryKeys), std::end(kEntryKeys), key) == std::end(kEntryKeys))
                    error += (error.empty() ? "" : "; ") + ("unknown key '" + key + "'");
            if (auto v = entry.find("readable"); v != entry.end()) error += detail::ReadValue(def.readable, *v, ctx);
            if (auto v = entry.find("size"); v != entry.end()) error += detail::ReadValue(def.size, *v, ctx);
            if (auto v = entry.find("color"); v != entry.end()) error += detail::ReadValue(def.color, *v, ctx);
            if (auto v = entry.find("pivot"); v != entry.end()) error += detail::ReadValue(def.pivot, *v, ctx);
            if (auto v = entry.find("outline"); v != entry.end()) error += detail::ReadValue(def.outline, *v, ctx);
            if (auto v = entry.find("pixelsPerUnit"); v != entry.end())
                error += detail::ReadValue(def.pixelsPerUnit, *v, ctx);
            if (auto v = entry.find("picture"); v != entry.end()) {
                std::string pictureError;
                if (!v->is_string())
                    pictureError = "a picture is a path such as \"svg/" + name + ".svg\"";
                else if (auto located = LocatePicture(*pictureFolders_, v->get<std::string>(), pictureError)) {
                    // Stores where the picture is, not its content. The context string repeats the
                    // file and sprite name because the read may fail much later, when neither is
                    // at hand.
                    def.pictureFile = std::move(*located);
                    def.picturePath = "sprites/" + v->get<std::string>();
                    def.pictureContext = path + ".json: sprite '" + name + "': ";
                }
                if (!pictureError.empty()) error += (error.empty() ? "" : "; ") + pictureError + ", drawn as its colour";
            }
        }
        // Logged before ownership is tested, so mistakes in an entry that another file or a
        // run-time sprite has replaced are still reported.
        if (!error.empty()) Log::Error(path + ".json: sprite '" + name + "': " + error);
        if (claim) {
            owner_[name] = index;
        } else if (const auto owner = owner_.find(name); owner == owner_.end() || owner->second != index) {
            continue;  // a later file's, or one added at run time
        }
        sprites_[name] = Sprite::CreatePlaceholder(def);
    }
}

// Each name adds exactly one sprite, so sprites.size() is also the index of the element in hand:
// for "A", a number and "B", the log names element 1 and "B" stays at index 2. Find may parse
// other files on the way, but that adds no file or sheet, so the references held here stay valid.
void SpriteLibrary::ResolveSheet(Sheet& sheet, std::string_view path) {
    sheet.resolved = true;
    const std::string& file = files_[sheet.file].path;
    sheet.sprites.clear();
    for (const std::optional<std::string>& name : sheet.names) {
        if (name) {
            if (std::shared_ptr<Sprite> sprite = Find(*name)) {
                sheet.sprites.push_back(std::move(sprite));
                continue;
            }
        }
        Log::Error(file + ".json: sheet '" + std::string(path) + "' element " + std::to_string(sheet.sprites.size()) +
                   (name ? ": no sprite named '" + *name + "'" : ": not a sprite name") +
                   ", a 1 x 1 placeholder stands in its place");
        sheet.sprites.push_back(Sprite::CreatePlaceholder({.name = name.value_or(std::string())}));
    }
    // The names are not needed once resolved, so their memory is released.
    sheet.names = {};
}

}  // namespace eng
