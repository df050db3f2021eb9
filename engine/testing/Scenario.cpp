/*
 * Turns a plain-text script, one step a line, into a Scenario and plays it against a running
 * engine frame by frame. Tokenize cuts a line into words and LineParser fills one ScenarioStep
 * from them; an unreadable line becomes an entry in `errors`, which fails the run before its first
 * step. BeforeFrame has to be called before each frame: it runs steps until one needs a frame, one
 * fails or the script ends, and the caller then steps the engine, as RunScenario does.
 * stepStarted_ and framesWaited_ describe the current step and are cleared between steps, while
 * logCursor_ carries over, so log lines are matched in order.
 */
#include "engine/testing/Scenario.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Png.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Touch.h"

namespace eng::testing {
namespace {

using Kind = ScenarioStep::Kind;

// One word of a script line. The byte range is kept beside the text so that Span can hand back
// several tokens exactly as they were written, with their inner blanks and quotes.
struct Token {
    std::string text;  // unquoted
    bool quoted = false;
    std::size_t begin = 0, end = 0;  // bytes of the line it covers, quotes included
};

// Splits a line into words and "quoted strings" (\" and \\ inside quotes). A '#' at the line start or
// after a blank starts a comment, so "Shelf/#0" stays a path. '=' outside quotes is a word of its own.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    // Each pass of the loop below moves `i` forward: a blank, a quote and '=' take at least one
    // byte, and the last branch starts on a byte its own loop accepts.
    std::size_t i = 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        if (blank(line[i])) {
            ++i;
            continue;
        }
        // Tested only where a token would start; the word loop further down does not stop at '#',
        // so one inside a word stays part of it.
        if (line[i] == '#') break;
        Token t;
        t.begin = i;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    t.text += line[i++];
                    continue;
                }
                t.text += c;
            }
            // The tokens read so far stay in `out`, but they do not cover the open quote;
            // Scenario::Parse therefore takes the step's text from the raw line in this case.
            if (!closed) {
                error = "a quoted text is not closed";
                return false;
            }
        } else if (line[i] == '=') {
            t.text = "=";
            ++i;
        } else {
            // Stopping at '=' and '"' lets KEY=3 be written without blanks: it gives the three
            // tokens KEY, = and 3.
            while (i < line.size() && !blank(line[i]) && line[i] != '=' && line[i] != '"')
                t.text += line[i++];
        }
        // One past the last byte, the closing quote included, so `end - begin` is the written
        // length of the token.
        t.end = i;
        out.push_back(std::move(t));
    }
    return true;
}

// The number has to fill the whole text: "12" is read, "12a" and "" are refused, and so is a value
// that does not fit an int. After a refusal `out` may already hold the leading digits (12 for
// "12a"), so callers must not use it then.
bool ParseInt(std::string_view s, int& out) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Like ParseInt, with one more condition: from_chars also reads "inf" and "nan", and the isfinite
// test turns those away so that no duration, scale or position can be one of them.
bool ParseFloat(std::string_view s, float& out) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// For messages only: quotes inside the text are not escaped, so the result is not meant to be read
// back by Tokenize.
std::string Quote(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.push_back('"');
    out.append(s);
    out.push_back('"');
    return out;
}

// Names the type next to the value, because SamePref refuses a different type even when the
// numbers are equal, and the failure text would otherwise show two values that look the same.
std::string DescribePref(const PrefValue& v) {
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i) + " (int)";
    if (const float* f = std::get_if<float>(&v)) return fmt::format("{} (float)", *f);
    return Quote(std::get<std::string>(v)) + " (text)";
}

bool SamePref(const PrefValue& expected, const PrefValue& found) {
    if (expected.index() != found.index()) return false;
    if (const float* e = std::get_if<float>(&expected)) {
        const float f = std::get<float>(found);
        return std::fabs(*e - f) <= 1e-5f * std::max(1.0f, std::fabs(*e));
    }
    return expected == found;
}

// Keys a `type` step can press: their key codes are the characters themselves.
bool TypableKey(char c) {
    return c == ' ' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}

// Takes one of the listed names, or a single digit or lower-case letter whose character is its own
// key code. `code` is written only when the result is true.
bool ParseKeyName(std::string_view name, int& code) {
    static constexpr std::pair<std::string_view, KeyCode> kNames[] = {
        {"return", KeyCode::Return}, {"backspace", KeyCode::Backspace}, {"escape", KeyCode::Escape},
        {"tab", KeyCode::Tab},       {"space", KeyCode::Space},         {"delete", KeyCode::Delete}};
    for (const auto& [n, k] : kNames)
        if (n == name) {
            code = static_cast<int>(k);
            return true;
        }
    // The blank is typable but is refused here, as it has the name "space" for this step.
    if (name.size() == 1 && TypableKey(name[0]) && name[0] != ' ') {
        code = name[0];
        return true;
    }
    return false;
}

// Reads one line's tokens into a step. An object serves one line only, since TakeFrameSuffix
// shortens `t_` on the way. `line_` is a view, so the script text has to outlive the parser, and
// `t_` must hold at least one token because Parse looks at the first; Scenario::Parse skips blank
// lines for that reason.
class LineParser {
public:
    LineParser(std::string_view line, std::vector<Token> tokens) : line_(line), t_(std::move(tokens)) {}

    // Fills `step`; returns an error text (empty when fine).
    std::string Parse(ScenarioStep& step) {
        // A quoted first word is never a verb: it leaves `verb` empty, matches nothing below and
        // ends in the "unknown step" answer.
        const std::string& verb = t_[0].quoted ? std::string() : t_[0].text;
        if (verb == "wait") return ParseWait(step);
        if (verb == "tap" || verb == "press" || verb == "release") {
            step.kind = verb == "tap" ? Kind::Tap : verb == "press" ? Kind::Press : Kind::Release;
            // Only `release` may stand alone. It then leaves `hasPoint` unset, which tells
            // ScenarioRunner::Pointer to let go wherever the pointer is.
            if (t_.size() == 1) {
                if (step.kind != Kind::Release) return verb + " needs an object path or a screen point";
                return {};
            }
            step.hasPoint = true;
            return ParsePoint(1, t_.size(), step.at);
        }
        if (verb == "drag") return ParseDrag(step);
        if (verb == "back") {
            step.kind = Kind::Back;
            return t_.size() == 1 ? std::string() : "back takes nothing after it";
        }
        if (verb == "type") {
            step.kind = Kind::Type;
            if (t_.size() < 2) return "type needs the text to type";
            // Unquoted text is taken as written, so `type a  b` keeps both blanks. The check that
            // follows runs on the characters, so a tab between two words is refused along with
            // capitals and punctuation.
            step.subject = Span(1, t_.size());
            for (char c : step.subject)
                if (!TypableKey(c)) return "type takes digits, lower-case letters and blanks only";
            return {};
        }
        if (verb == "key") {
            step.kind = Kind::Key;
            if (t_.size() != 2 || !ParseKeyName(t_[1].text, step.key))
                return "write: key return|backspace|escape|tab|space|delete, or: key C (a digit or a "
                       "lower-case letter)";
            return {};
        }
        if (verb == "time") {
            step.kind = Kind::TimeScale;
            if (t_.size() != 3 || !Word(1, "scale") || !ParseFloat(t_[2].text, step.number) ||
                step.number < 0)
                return "write: time scale X (X >= 0)";
            return {};
        }
        if (verb == "seed") {
            step.kind = Kind::Seed;
            float seed = 0;
            // The cast to int and back drops a fraction, so 7 passes and 7.5 is refused because 7
            // differs from 7.5.
            if (t_.size() != 2 || !ParseFloat(t_[1].text, seed) || seed < 0 ||
                seed != static_cast<float>(static_cast<int>(seed)))
                return "write: seed N (a whole number >= 0)";
            step.number = seed;
            return {};
        }
        if (verb == "expect") return ParseExpect(step);
        if (verb == "open") {
            step.kind = Kind::OpenScene;
            if (!Word(1, "scene") || t_.size() < 3) return "write: open scene NAME";
            step.subject = Span(2, t_.size());
            return {};
        }
        if (verb == "screenshot") {
            step.kind = Kind::Screenshot;
            if (t_.size() < 2) return "write: screenshot FILE";
            step.subject = Span(1, t_.size());
            return {};
        }
        if (verb == "set") {
            if (!Word(1, "pref")) return "write: set pref KEY = VALUE";
            // ParsePref's own error text only signals that something is missing; the message given
            // to the reader is the one for this verb, and ParseExpect does the same for `expect
            // pref`.
            std::string error = ParsePref(step);
            step.kind = Kind::SetPref;
            return error.empty() ? error : "write: set pref KEY = VALUE";
        }
        return "unknown step '" + t_[0].text +
               "' (wait, tap, press, release, drag, back, type, key, time scale, seed, expect, open scene, "
               "set pref, screenshot)";
    }

private:
    // True when token `i` exists, is unquoted and equals `w`. An index past the end is simply
    // false, so callers can ask without checking the size, and quoting a word is the way to keep
    // it from being read as a keyword.
    bool Word(std::size_t i, std::string_view w) const {
        return i < t_.size() && !t_[i].quoted && t_[i].text == w;
    }
    // The text of tokens [from, to): a lone quoted token without its quotes, else the line as written.
    std::string Span(std::size_t from, std::size_t to) const {
        // An empty or reversed range gives an empty text, which the callers turn into their
        // "write: ..." message.
        if (from >= to) return {};
        if (to - from == 1 && t_[from].quoted) return t_[from].text;
        // Cut from the line, not joined from the tokens: `Main  Menu/Play` keeps its two blanks,
        // and quotes stay in when a quoted token is only part of the range.
        return std::string(line_.substr(t_[from].begin, t_[to - 1].end - t_[from].begin));
    }
    // Strips a trailing "<word> N frames" and returns N through `frames`; false when it is malformed.
    bool TakeFrameSuffix(std::string_view word, int& frames, std::string& error) {
        const std::size_t n = t_.size();
        // No suffix is not an error: `frames` keeps the default that the caller put there before
        // the call.
        if (n < 3 || !Word(n - 3, word)) return true;
        if (!ParseInt(t_[n - 2].text, frames) || frames < 0 ||
            !(Word(n - 1, "frames") || Word(n - 1, "frame"))) {
            error = "write: " + std::string(word) + " N frames";
            return false;
        }
        // Drops the three suffix tokens so that what is left parses as if they had never been
        // written. Token counts taken before the call are out of date after it.
        t_.resize(n - 3);
        return true;
    }

    // Reads the three forms of `wait`. For `wait until` the frame budget goes first: in `wait
    // until scene Menu active within 30 frames` the suffix is removed, five tokens remain, the
    // trailing "active" is dropped and the subject is "Menu".
    std::string ParseWait(ScenarioStep& step) {
        if (Word(1, "until")) {
            // Set before the suffix is looked for, so that a line without `within` still has a
            // limit and cannot wait for ever.
            step.frames = Scenario::kDefaultBudget;
            std::string error;
            if (!TakeFrameSuffix("within", step.frames, error)) return error;
            const std::size_t n = t_.size();
            if (Word(2, "scene")) {
                step.kind = Kind::WaitUntilScene;
                // The closing word is optional and is taken off only when a name stands before it:
                // with `wait until scene active` there are four tokens, so "active" itself is the
                // scene name. The log and sound forms below follow the same rule.
                const std::size_t end = n > 4 && Word(n - 1, "active") ? n - 1 : n;
                step.subject = Span(3, end);
                return step.subject.empty() ? "write: wait until scene NAME active" : std::string();
            }
            if (Word(2, "object")) {
                // Unlike the scene form, the last word is required here, since it decides between
                // two different conditions.
                if (n < 5 || !(Word(n - 1, "exists") || Word(n - 1, "active")))
                    return "write: wait until object PATH exists, or: wait until object PATH active";
                step.kind = Word(n - 1, "exists") ? Kind::WaitUntilObjectExists : Kind::WaitUntilObjectActive;
                step.subject = Span(3, n - 1);
                return {};
            }
            if (Word(2, "log")) {
                step.kind = Kind::WaitUntilLog;
                const std::size_t end = n > 4 && Word(n - 1, "appears") ? n - 1 : n;
                step.subject = Span(3, end);
                return step.subject.empty() ? "write: wait until log TEXT appears" : std::string();
            }
            if (Word(2, "sound")) {
                step.kind = Kind::WaitUntilSoundHeard;
                const std::size_t end = n > 4 && Word(n - 1, "heard") ? n - 1 : n;
                step.subject = Span(3, end);
                return step.subject.empty() ? "write: wait until sound CLIP heard" : std::string();
            }
            if (Word(2, "test") && Word(3, "ad") && n == 5 && (Word(4, "shown") || Word(4, "closed"))) {
                step.kind = Kind::WaitUntilTestAd;
                step.shown = Word(4, "shown");
                return {};
            }
            return "write: wait until scene|object|log|sound|test ad ...";
        }
        if (t_.size() == 3 && (Word(2, "frames") || Word(2, "frame"))) {
            step.kind = Kind::WaitFrames;
            if (!ParseInt(t_[1].text, step.frames) || step.frames < 0)
                return "the frame count is not a whole number >= 0";
            return {};
        }
        if (t_.size() == 3 && (Word(2, "seconds") || Word(2, "second"))) {
            step.kind = Kind::WaitSeconds;
            if (!ParseFloat(t_[1].text, step.number) || step.number < 0)
                return "the seconds are not a number >= 0";
            return {};
        }
        return "write: wait N frames, wait S seconds, or wait until ...";
    }

    // An object path, or two numbers for a screen point; an "at" before either is allowed.
    std::string ParsePoint(std::size_t from, std::size_t to, ScenarioPoint& point) const {
        if (from < to && Word(from, "at")) ++from;
        if (from >= to) return "an object path or a screen point is missing";
        // Both tokens must be unquoted numbers. A single number is an object path, and so is a
        // quoted pair such as "10 20", which lets objects with such names be reached.
        if (to - from == 2 && !t_[from].quoted && !t_[from + 1].quoted &&
            ParseFloat(t_[from].text, point.screen.x) && ParseFloat(t_[from + 1].text, point.screen.y))
            return {};
        // The first number may have been stored before the second failed to parse, so the point is
        // cleared; a non-empty path is what marks it as an object.
        point.screen = {};
        point.objectPath = Span(from, to);
        return {};
    }

    // In `drag 10 20 to 30 40 over 5 frames` the suffix has to be removed first, or the target
    // would be five tokens long and be read as an object path. What is left splits at "to" into
    // the points (10, 20) and (30, 40).
    std::string ParseDrag(ScenarioStep& step) {
        step.kind = Kind::Drag;
        step.hasPoint = true;
        step.frames = Scenario::kDefaultDragFrames;
        std::string error;
        if (!TakeFrameSuffix("over", step.frames, error)) return error;
        if (step.frames < 1) return "a drag takes at least one frame";
        std::size_t to = 0;
        // Starts at 2 so that at least one token is left for the start point. The first unquoted
        // "to" wins, so a start path that contains this word has to be quoted.
        for (std::size_t i = 2; i < t_.size() && !to; ++i)
            if (Word(i, "to")) to = i;
        if (!to) return "write: drag FROM to TO [over N frames]";
        if (std::string e = ParsePoint(1, to, step.at); !e.empty()) return e;
        return ParsePoint(to + 1, t_.size(), step.to);
    }

    // "<verb> pref KEY = VALUE": a whole number, else a number, else the text (quoted or as written).
    std::string ParsePref(ScenarioStep& step) {
        const std::size_t n = t_.size();
        std::size_t eq = 0;
        // Starts at 3 because token 2 has to belong to the key. The first '=' splits the line;
        // later ones are part of the value.
        for (std::size_t i = 3; i < n && !eq; ++i)
            if (Word(i, "=")) eq = i;
        if (!eq || eq + 1 >= n) return "no KEY = VALUE";
        step.subject = Span(2, eq);
        int i = 0;
        float f = 0;
        // The form of the value decides the type that is stored or compared: 3 is an int, 3.0 a
        // float, "3" in quotes a text, and so is 1 2, being two tokens. A whole number too large
        // for an int falls through to float.
        if (eq + 2 == n && !t_[eq + 1].quoted && ParseInt(t_[eq + 1].text, i))
            step.pref = i;
        else if (eq + 2 == n && !t_[eq + 1].quoted && ParseFloat(t_[eq + 1].text, f))
            step.pref = f;
        else
            step.pref = Span(eq + 1, n);
        return {};
    }

    // Reads the checks that are decided at once. None of them takes a frame budget; a condition
    // that may need time to come true belongs in `wait until`.
    std::string ParseExpect(ScenarioStep& step) {
        const std::size_t n = t_.size();
        if (Word(1, "scene")) {
            step.kind = Kind::ExpectScene;
            step.subject = Span(2, n);
            return step.subject.empty() ? "write: expect scene NAME" : std::string();
        }
        if (Word(1, "object")) {
            std::size_t nameAt = 0;
            // Searches from the end, so the last "name" that has something after it is the keyword
            // and the path before it may contain the same word. This form is tried before
            // active|inactive: `expect object Slot name active` checks for an object named
            // "active".
            for (std::size_t i = n - 1; i > 2 && !nameAt; --i)
                if (Word(i, "name") && i + 1 < n) nameAt = i;
            if (nameAt) {
                step.kind = Kind::ExpectObjectName;
                step.subject = Span(2, nameAt);
                step.name = Span(nameAt + 1, n);
                return {};
            }
            if (n >= 4 && (Word(n - 1, "active") || Word(n - 1, "inactive"))) {
                step.kind = Word(n - 1, "active") ? Kind::ExpectObjectActive : Kind::ExpectObjectInactive;
                step.subject = Span(2, n - 1);
                return {};
            }
            return "write: expect object PATH active|inactive, or: expect object PATH name NAME";
        }
        if (Word(1, "log")) {
            step.kind = Kind::ExpectLog;
            step.subject = Span(2, n);
            return step.subject.empty() ? "write: expect log TEXT" : std::string();
        }
        if (Word(1, "sound")) {
            step.kind = Kind::ExpectSoundHeard;
            const std::size_t end = n > 3 && Word(n - 1, "heard") ? n - 1 : n;
            step.subject = Span(2, end);
            return step.subject.empty() ? "write: expect sound CLIP heard" : std::string();
        }
        if (Word(1, "no") && Word(2, "errors") && n == 3) {
            step.kind = Kind::ExpectNoErrors;
            return {};
        }
        if (Word(1, "pref")) {
            step.kind = Kind::ExpectPref;
            return ParsePref(step).empty() ? std::string() : "write: expect pref KEY = VALUE";
        }
        if (Word(1, "banner") && n == 3 && (Word(2, "shown") || Word(2, "hidden"))) {
            step.kind = Kind::ExpectBanner;
            step.shown = Word(2, "shown");
            return {};
        }
        if (Word(1, "file")) {
            std::size_t lineAt = 0;
            for (std::size_t i = 3; i + 1 < n && !lineAt; ++i)
                if (Word(i, "line")) lineAt = i;
            if (!lineAt) return "write: expect file NAME line TEXT";
            step.subject = Span(2, lineAt);
            step.name = Span(lineAt + 1, n);
            const std::filesystem::path name(step.subject);
            // Normalised before the test, so a path that climbs out half-way is seen: "a/../../b"
            // becomes "../b" and is refused, while "a/../b" becomes "b" and is accepted.
            if (name.is_absolute() || name.lexically_normal().string().starts_with(".."))
                return "the file must be inside the data folder";
            step.kind = Kind::ExpectFileLine;
            return {};
        }
        return "write: expect scene|object|log|sound|pref|banner|file ..., or: expect no errors";
    }

    std::string_view line_;
    std::vector<Token> t_;
};

// Wording for failure messages, phrased to follow "to". Back has no case of its own and takes the
// default.
const char* PointerVerb(Kind kind) {
    switch (kind) {
        case Kind::Tap:
            return "tap";
        case Kind::Press:
            return "press";
        case Kind::Release:
            return "release";
        case Kind::Drag:
            return "drag";
        case Kind::Type:
            return "type";
        case Kind::Key:
            return "press a key";
        default:
            return "press the back key";
    }
}

// An empty path means a screen point, the same test that ResolvePoint uses.
std::string DescribePoint(const ScenarioPoint& p) {
    if (!p.objectPath.empty()) return "object " + Quote(p.objectPath);
    return fmt::format("the screen point ({}, {})", p.screen.x, p.screen.y);
}

}  // namespace

// One line for each unreadable step, in script order, so that a single run shows all of them
// together.
std::string Scenario::ErrorText() const {
    std::string out;
    for (const auto& e : errors)
        out += file + ":" + std::to_string(e.line) + ": cannot read step " + Quote(e.text) + ": " +
               e.message + "\n";
    return out;
}

// Never fails as a whole: readable lines go to `steps`, the others to `errors`, and parsing goes
// on after an error. Line numbers count blank and comment lines too, so they agree with an editor.
Scenario Scenario::Parse(std::string_view text, std::string file) {
    Scenario s;
    s.file = std::move(file);
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t cut = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, cut == std::string_view::npos ? std::string_view::npos : cut - pos);
        // Going one past the size ends the loop after a last line without a newline. A text that
        // does end in a newline gives one more empty line, which has no tokens and is skipped.
        pos = cut == std::string_view::npos ? text.size() + 1 : cut + 1;
        ++lineNo;
        std::vector<Token> tokens;
        std::string error;
        const bool ok = Tokenize(line, tokens, error);
        if (ok && tokens.empty()) continue;
        ScenarioStep step;
        step.line = lineNo;
        // On a line that was tokenized, the step's text runs from the first token to the last,
        // which leaves out a comment at the end. Both positions are read before the tokens are
        // moved into the parser.
        const std::size_t end = ok ? tokens.back().end : line.find_last_not_of(" \t\r") + 1;
        const std::size_t begin = ok ? tokens.front().begin : line.find_first_not_of(" \t");
        step.text = std::string(line.substr(begin, end - begin));
        if (ok) error = LineParser(line, std::move(tokens)).Parse(step);
        if (!error.empty())
            s.errors.push_back({lineNo, step.text, error});
        else
            s.steps.push_back(std::move(step));
    }
    return s;
}

// Returns nothing only when the file cannot be read. Lines that cannot be understood still give a
// Scenario, so the caller has to look at its errors, or let ScenarioRunner turn them into a
// failure.
std::optional<Scenario> Scenario::Load(const std::filesystem::path& path, std::string& error) {
    // Regular files only: a FIFO would wait for a writer, a device may never end.
    FileRead read = ReadWholeFile(path, kMaxFileBytes);
    if (!read.bytes) {
        error = "cannot read the script " + path.string() + ": " + read.reason;
        return std::nullopt;
    }
    return Parse(*read.bytes, path.filename().string());
}

// Takes over the given log capture or makes one of its own. The current frame number is noted so
// that SoundHeard leaves out what was started before the run.
ScenarioRunner::ScenarioRunner(Engine& engine, Scenario scenario, std::unique_ptr<LogCapture> log)
    : engine_(engine),
      scenario_(std::move(scenario)),
      log_(log ? std::move(log) : std::make_unique<LogCapture>()),
      firstFrame_(engine.Time().FrameCount()) {
    // A script with unreadable lines is failed here, before its good steps can run; BeforeFrame
    // then returns at once because the status is no longer Running. Reading errors.front() relies
    // on an invalid scenario having at least one error.
    if (!scenario_.Valid()) {
        status_ = ScenarioStatus::Failed;
        failure_ = scenario_.ErrorText();
        failedLine_ = scenario_.errors.front().line;
    }
}

ScenarioRunner::~ScenarioRunner() = default;

// Runs as many steps as fit before the next frame. Checks and settings take no frame, so several
// can follow each other in one call; a step that answers NeedFrame stays current and is run again
// on the next call. Once the run has passed or failed, further calls change nothing.
ScenarioStatus ScenarioRunner::BeforeFrame() {
    while (status_ == ScenarioStatus::Running) {
        if (next_ >= scenario_.steps.size()) {
            status_ = ScenarioStatus::Passed;
            break;
        }
        const Outcome outcome = RunStep(scenario_.steps[next_]);
        if (outcome == Outcome::NeedFrame) return status_;
        // The status and message are already set, because a step answers Failed only after Fail
        // has run. A new step kind must keep to that, or the run would stay Running on the same
        // step.
        if (outcome == Outcome::Failed) break;
        ++next_;
        // The per-step state is cleared here, in one place, so that RunStep sees the next step as
        // new and its frame count starts at zero.
        stepStarted_ = false;
        framesWaited_ = 0;
    }
    return status_;
}

// Ends a run from outside, naming the step it was on. A run that has already passed or failed
// keeps its result.
void ScenarioRunner::Abort(std::string_view reason) {
    if (status_ != ScenarioStatus::Running) return;
    // With no step left there is nothing unfinished to report, so the run passes, the same answer
    // BeforeFrame would give.
    if (next_ >= scenario_.steps.size()) {
        status_ = ScenarioStatus::Passed;
        return;
    }
    const ScenarioStep& step = scenario_.steps[next_];
    status_ = ScenarioStatus::Failed;
    failedLine_ = step.line;
    failure_ = scenario_.file + ":" + std::to_string(step.line) + ": step " + Quote(step.text) +
               " did not finish: " + std::string(reason);
}

// Records the first failure for Status, FailureText and FailedLine and returns Failed, so that
// callers can write `return Fail(...)`. It gives the script's file and line in front, then what
// was expected and what was found.
ScenarioRunner::Outcome ScenarioRunner::Fail(const ScenarioStep& step, const std::string& expected,
                                             const std::string& found) {
    status_ = ScenarioStatus::Failed;
    failedLine_ = step.line;
    failure_ = scenario_.file + ":" + std::to_string(step.line) + ": step " + Quote(step.text) +
               " failed: expected " + expected + "; found " + found;
    return Outcome::Failed;
}

// Called once a frame with the condition freshly evaluated. The condition is tested before the
// budget, so `within 2 frames` checks three times with two frames in between, and `within 0
// frames` checks once and lets no frame pass.
ScenarioRunner::Outcome ScenarioRunner::WaitUntil(const ScenarioStep& step, bool holds,
                                                  const std::string& expected, const std::string& found) {
    if (holds) return Outcome::Done;
    if (framesWaited_ >= step.frames)
        return Fail(step, expected + " within " + std::to_string(step.frames) + " frames",
                    found + " after " + std::to_string(framesWaited_) + " frames");
    ++framesWaited_;
    return Outcome::NeedFrame;
}

// Looks for the text from logCursor_ on and, when found, moves the cursor past that message. One
// message therefore satisfies one step, messages before it are skipped for later steps, and two
// steps with the same text need two log lines. A search that finds nothing leaves the cursor where
// it was.
bool ScenarioRunner::TakeLog(std::string_view text) {
    const auto& messages = log_->Messages();
    for (std::size_t i = logCursor_; i < messages.size(); ++i) {
        if (messages[i].text.find(text) == std::string::npos) continue;
        logCursor_ = i + 1;
        return true;
    }
    return false;
}

// Looks through the recorded calls for a start of this clip since the run began that was not
// stopped again in its own frame. Nothing is used up, unlike in TakeLog: one start can satisfy
// several steps. Without an audio module the answer is false.
bool ScenarioRunner::SoundHeard(std::string_view clip) const {
    AudioSystem* audio = engine_.FindModule<AudioSystem>();
    if (!audio) return false;
    const std::vector<AudioCall>& calls = audio->Headless().Calls();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const AudioCall& start = calls[i];
        if (start.frame < firstFrame_ || start.clip != clip ||
            (start.kind != AudioCallKind::Play && start.kind != AudioCallKind::PlayDelayed))
            continue;
        // Stopped in the frame it started (a scene-load stop, a refused fade): nobody heard it.
        bool cut = false;
        // Looks only at later calls of the same frame, and relies on the calls being stored in
        // frame order. The object has to match as well, so stopping the same clip on another
        // object does not cancel this start.
        for (std::size_t j = i + 1; j < calls.size() && calls[j].frame == start.frame && !cut; ++j)
            cut = (calls[j].kind == AudioCallKind::Stop || calls[j].kind == AudioCallKind::Disable) &&
                  calls[j].clip == clip && calls[j].Object() == start.Object();
        if (!cut) return true;
    }
    return false;
}

// Runs the current step once. It is called again, before each frame, for as long as it returns
// NeedFrame, so anything to be done a single time has to depend on `first` or on framesWaited_.
ScenarioRunner::Outcome ScenarioRunner::RunStep(const ScenarioStep& step) {
    const bool first = !stepStarted_;
    stepStarted_ = true;
    SceneManager& scenes = engine_.Scenes();
    const auto activeScene = [&] {
        const std::string name = scenes.ActiveSceneInfo().name;
        return name.empty() ? std::string("no active scene") : "scene " + Quote(name);
    };
    const auto lastLog = [&] {
        const auto& m = log_->Messages();
        // More messages than the cursor has passed means the list is not empty, which makes back()
        // valid.
        return m.size() > logCursor_ ? "no line containing it (the last line is " + Quote(m.back().text) + ")"
                                     : std::string("no new log line");
    };
    const auto objectState = [&](GameObject* o) {
        if (!o) return std::string("no object at that path");
        return o->ActiveInHierarchy() ? std::string("it active") : std::string("it inactive");
    };

    switch (step.kind) {
        case Kind::WaitFrames:
            if (framesWaited_ < step.frames) {
                ++framesWaited_;
                return Outcome::NeedFrame;
            }
            return Outcome::Done;
        case Kind::WaitSeconds:
            // The end is fixed on the first call. Unscaled time is used, so the wait still ends
            // after `time scale 0`.
            if (first) waitEnd_ = engine_.Time().UnscaledTime() + step.number;
            // A small slack, so that 0.5 s at 1/60 s a frame is 30 frames, not 31.
            if (engine_.Time().UnscaledTime() < waitEnd_ - 1e-6) {
                ++framesWaited_;
                return Outcome::NeedFrame;
            }
            return Outcome::Done;
        case Kind::WaitUntilScene:
            return WaitUntil(step, scenes.ActiveSceneInfo().name == step.subject,
                             "scene " + Quote(step.subject) + " active", activeScene());
        case Kind::WaitUntilObjectExists: {
            GameObject* o = FindObjectByPath(scenes, step.subject);
            return WaitUntil(step, o != nullptr, "object " + Quote(step.subject), "none");
        }
        case Kind::WaitUntilObjectActive: {
            GameObject* o = FindObjectByPath(scenes, step.subject);
            return WaitUntil(step, o && o->ActiveInHierarchy(), "object " + Quote(step.subject) + " active",
                             objectState(o));
        }
        case Kind::WaitUntilLog: {
            // Called exactly once per try, because a hit moves the cursor; lastLog would describe
            // the wrong state after that, so it is asked only when nothing was found.
            const bool found = TakeLog(step.subject);
            return WaitUntil(step, found, "a log line containing " + Quote(step.subject),
                             found ? "" : lastLog());
        }
        case Kind::WaitUntilSoundHeard:
            return WaitUntil(step, SoundHeard(step.subject), "the sound " + Quote(step.subject) + " heard",
                             "it not heard");
        case Kind::Tap:
        case Kind::Press:
        case Kind::Release:
        case Kind::Drag:
        case Kind::Back:
        case Kind::Type:
        case Kind::Key:
            return Pointer(step, first);
        case Kind::TimeScale:
            engine_.Time().SetTimeScale(step.number);
            return Outcome::Done;
        case Kind::Seed:
            // The parser has accepted only whole numbers from zero up, so the cast loses no
            // fraction.
            engine_.Rng().Seed(static_cast<std::uint64_t>(step.number));
            return Outcome::Done;
        case Kind::ExpectScene:
            if (scenes.ActiveSceneInfo().name == step.subject) return Outcome::Done;
            return Fail(step, "scene " + Quote(step.subject) + " active", activeScene());
        case Kind::ExpectObjectActive:
        case Kind::ExpectObjectInactive: {
            GameObject* o = FindObjectByPath(scenes, step.subject);
            const bool wantActive = step.kind == Kind::ExpectObjectActive;
            // A missing object fails both forms: `inactive` asks for an object that exists and is
            // off, not for its absence.
            if (o && o->ActiveInHierarchy() == wantActive) return Outcome::Done;
            return Fail(step, "object " + Quote(step.subject) + (wantActive ? " active" : " inactive"),
                        objectState(o));
        }
        case Kind::ExpectObjectName: {
            GameObject* o = FindObjectByPath(scenes, step.subject);
            if (o && o->Name() == step.name) return Outcome::Done;
            return Fail(step, "object " + Quote(step.subject) + " named " + Quote(step.name),
                        o ? "it named " + Quote(o->Name()) : std::string("no object at that path"));
        }
        case Kind::ExpectLog:
            if (TakeLog(step.subject)) return Outcome::Done;
            return Fail(step, "a log line containing " + Quote(step.subject), lastLog());
        case Kind::ExpectSoundHeard:
            if (SoundHeard(step.subject)) return Outcome::Done;
            return Fail(step, "the sound " + Quote(step.subject) + " heard",
                        "it not started, or stopped in the frame it started");
        case Kind::ExpectPref: {
            const PrefMap& values = engine_.Settings().Values();
            const auto it = values.find(step.subject);
            // The type counts too: `expect pref K = 1` does not match a stored float 1, which has
            // to be written 1.0.
            if (it != values.end() && SamePref(step.pref, it->second)) return Outcome::Done;
            return Fail(step, "stored setting " + Quote(step.subject) + " = " + DescribePref(step.pref),
                        it == values.end() ? std::string("no such setting") : DescribePref(it->second));
        }
        case Kind::OpenScene:
            // A name that is not in the build list fails here at the step itself, instead of
            // showing up later as a scene that never becomes active.
            if (scenes.BuildIndexOf(step.subject) < 0)
                return Fail(step, "a scene " + Quote(step.subject) + " in the build list", "none");
            // An opener set on the engine takes the place of the plain load. Either way the step
            // is done at once without checking that the scene became active; a `wait until scene`
            // after it does that.
            if (engine_.sceneOpener)
                engine_.sceneOpener(step.subject);
            else
                scenes.LoadScene(step.subject);
            return Outcome::Done;
        case Kind::Screenshot: {
            // The window's own writer (which draws the frame now when it draws only saved frames);
            // without a window, the main camera's view drawn on the CPU.
            auto* render = engine_.FindModule<RenderModule>();
            const bool saved = render && render->Backend().saveShownFrame
                                   ? render->Backend().saveShownFrame(step.subject)
                                   : CaptureScreenshot(step.subject);
            if (saved) return Outcome::Done;
            return Fail(step, "the frame saved to " + Quote(step.subject), "nothing could be written");
        }
        case Kind::SetPref: {
            Prefs& prefs = engine_.Settings();
            // Stored under the type the parser chose, so a setting to be kept as a float has to be
            // written with a fraction, such as 1.0.
            if (const int* i = std::get_if<int>(&step.pref))
                prefs.SetInt(step.subject, *i);
            else if (const float* f = std::get_if<float>(&step.pref))
                prefs.SetFloat(step.subject, *f);
            else
                prefs.SetString(step.subject, std::get<std::string>(step.pref));
            return Outcome::Done;
        }
        case Kind::WaitUntilTestAd: {
            const bool visible = Platform().AdsStandIn().Overlay().visible;
            return WaitUntil(step, visible == step.shown,
                             step.shown ? "a test ad on screen" : "no test ad on screen",
                             visible ? "a test ad on screen" : "none on screen");
        }
        case Kind::ExpectBanner: {
            // One active banner on any manager is enough for "shown"; "hidden" needs every manager
            // to have no banner or an inactive one.
            bool shown = false;
            for (const auto& m : Platform().AdsStandIn().Managers())
                if (m->Banner() && m->Banner()->IsActive()) shown = true;
            if (shown == step.shown) return Outcome::Done;
            return Fail(step, step.shown ? "a test banner shown" : "no test banner shown",
                        shown ? "a banner shown" : "none shown");
        }
        case Kind::ExpectFileLine: {
            const std::filesystem::path folder = engine_.App().facts.dataDirectory;
            // Without a data folder the name would be resolved against the working directory, so
            // the step fails instead.
            if (folder.empty()) return Fail(step, "a data folder", "none in this run");
            // Capped like the script: a file the game ran away with must not take the memory, and a
            // pipe in its place must not hold the run.
            const FileRead read = ReadWholeFile(folder / step.subject, Scenario::kMaxFileBytes);
            if (!read.bytes)
                return Fail(step, "the file " + Quote(step.subject) + " in the data folder",
                            read.missing ? std::string("no such file") : read.reason);
            std::string_view rest = *read.bytes;
            // Goes line by line, so the text has to be within a single line. With "ab\ncd" the
            // first pass looks at "ab" and removes three bytes; the second finds no newline, looks
            // at "cd", and the min keeps it from removing more than the two that are left.
            while (!rest.empty()) {
                const std::size_t end = std::min(rest.find('\n'), rest.size());
                if (rest.substr(0, end).find(step.name) != std::string_view::npos) return Outcome::Done;
                rest.remove_prefix(std::min(end + 1, rest.size()));
            }
            return Fail(step, "a line of " + Quote(step.subject) + " containing " + Quote(step.name), "none");
        }
        case Kind::ExpectNoErrors: {
            std::size_t count = 0;
            const LogMessage* first = nullptr;
            // Counts over the whole capture and leaves logCursor_ alone, so an error that an
            // earlier log step has already matched is still counted. Whatever is neither a plain
            // log nor a warning is an error here.
            for (const LogMessage& m : log_->Messages()) {
                if (m.type == LogType::Log || m.type == LogType::Warning) continue;
                if (!first) first = &m;
                ++count;
            }
            if (!first) return Outcome::Done;
            return Fail(step, "no error logged",
                        std::to_string(count) + (count == 1 ? " error, " : " errors, the first ") +
                            LogTypeName(first->type) + " " + Quote(first->text));
        }
    }
    // Each case above returns by itself; this is reached only by a kind that has no case.
    return Outcome::Done;
}

// Gives the screen position for a pointer step. When it returns false, Fail has already recorded
// the reason, so the caller has only to return Failed. Numbers are used as written; an object has
// to exist, be active in its hierarchy and have a screen point.
bool ScenarioRunner::ResolvePoint(const ScenarioStep& step, const ScenarioPoint& point, Vector2& out) {
    const std::string what = std::string("to ") + PointerVerb(step.kind) + " at " + DescribePoint(point);
    if (point.objectPath.empty()) {
        out = point.screen;
        return true;
    }
    GameObject* o = FindObjectByPath(engine_.Scenes(), point.objectPath);
    if (!o) {
        Fail(step, what, "no object at that path");
        return false;
    }
    if (!o->ActiveInHierarchy()) {
        Fail(step, what, "it inactive");
        return false;
    }
    std::string why;
    if (!TryScreenPointOf(o, out, why)) {
        Fail(step, what, why);
        return false;
    }
    return true;
}

// Pointer and key steps inject into the input queue before a frame and take as many frames as the
// harness's touch helpers: a tap is down (held one frame) then up; a drag is a press, one move a
// frame, then the release at its end.
ScenarioRunner::Outcome ScenarioRunner::Pointer(const ScenarioStep& step, bool first) {
    if (!engine_.FindModule<Input>())
        return Fail(step, std::string("to ") + PointerVerb(step.kind),
                    "input is not available in this build");
    // Positions are resolved once, before anything is injected: a missing drag target fails the
    // step with no press left hanging, and an object that moves during the step is not followed.
    if (first) {
        framesWaited_ = 0;
        if (step.kind == Kind::Release && !step.hasPoint)
            from_ = Input::Pointer().position;
        else if (step.kind != Kind::Back && step.kind != Kind::Type && step.kind != Kind::Key &&
                 !ResolvePoint(step, step.at, from_))
            return Outcome::Failed;
        if (step.kind == Kind::Drag && !ResolvePoint(step, step.to, to_)) return Outcome::Failed;
    }
    // Counts the calls for this step from 0. The last phase of each kind injects nothing and
    // returns Done, so the following step begins before the same frame and no empty frame lies
    // between them.
    const int phase = framesWaited_++;
    switch (step.kind) {
        case Kind::Back:
            if (phase > 0) return Outcome::Done;
            Input::InjectKeyPress(KeyCode::Escape);
            return Outcome::NeedFrame;
        case Kind::Key:
            if (phase > 0) return Outcome::Done;
            Input::InjectKeyPress(static_cast<KeyCode>(step.key));
            return Outcome::NeedFrame;
        case Kind::Type:
            // One key a frame, so that each is seen as going down in a frame of its own.
            if (phase >= static_cast<int>(step.subject.size())) return Outcome::Done;
            Input::InjectKeyPress(static_cast<KeyCode>(step.subject[static_cast<std::size_t>(phase)]));
            return Outcome::NeedFrame;
        case Kind::Press:
            if (phase > 0) return Outcome::Done;
            Input::InjectPointerDown(from_);
            return Outcome::NeedFrame;
        case Kind::Release:
            if (phase > 0) return Outcome::Done;
            // The move goes first, so that a release at another place than the press lets go there
            // and not where the pointer was.
            Input::InjectPointerMove(from_);
            Input::InjectPointerUp(from_);
            return Outcome::NeedFrame;
        case Kind::Tap:
            if (phase == 0)
                Input::InjectPointerDown(from_);
            else if (phase == 1)
                Input::InjectPointerUp(from_);
            else
                return Outcome::Done;
            return Outcome::NeedFrame;
        default:  // drag
            // Phase 0 presses, phases 1 to N move, and phase N + 1 releases. With `over 4 frames`
            // the moves reach 0.25, 0.5, 0.75 and 1 of the way, and the step takes six frames in
            // all.
            if (phase == 0) {
                Input::InjectPointerDown(from_);
            } else if (phase <= step.frames) {
                const float t = static_cast<float>(phase) / static_cast<float>(step.frames);
                Input::InjectPointerMove(from_ + (to_ - from_) * t);
            } else if (phase == step.frames + 1) {
                // Sent once more with the exact end point, since the interpolated last move may
                // differ from it by rounding.
                Input::InjectPointerMove(to_);
                Input::InjectPointerUp(to_);
            } else {
                return Outcome::Done;
            }
            return Outcome::NeedFrame;
    }
}

// Plays a whole script on a harness and returns the outcome. There is no limit on the total here;
// it ends because each kind of step is bounded by a frame count, a time or its budget.
ScenarioResult RunScenario(Harness& harness, std::string_view script, std::string file) {
    ScenarioRunner runner(harness.engine(), Scenario::Parse(script, std::move(file)));
    ScenarioResult result;
    while (runner.BeforeFrame() == ScenarioStatus::Running) {
        // Asked after BeforeFrame, so a script whose remaining steps all complete in the frame
        // where the game quit still passes; only one that needs more frames is aborted.
        if (harness.engine().App().QuitRequested()) {
            runner.Abort("the game quit");
            break;
        }
        harness.Step();
        ++result.framesStepped;
    }
    result.passed = runner.Status() == ScenarioStatus::Passed;
    result.message = runner.FailureText();
    result.failedLine = runner.FailedLine();
    return result;
}

// Follows a path such as "Shelf/#0/Label": a root by name, then children by name or by position. A
// slash in front is ignored, and an empty path gives null. Inactive objects can be found, because
// callers test the active state themselves.
GameObject* FindObjectByPath(const SceneManager& scenes, std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    std::vector<std::string_view> segments;
    // The loop has no condition, since the last segment is the one with no slash after it. Empty
    // segments are kept, so "A//B" asks for a child with an empty name.
    for (std::size_t pos = 0;;) {
        const std::size_t cut = path.find('/', pos);
        segments.push_back(
            path.substr(pos, cut == std::string_view::npos ? std::string_view::npos : cut - pos));
        if (cut == std::string_view::npos) break;
        pos = cut + 1;
    }
    const auto childOf = [](GameObject* o, std::string_view segment) -> GameObject* {
        int index = 0;
        // "#2" is the third child, counted from 0. If what follows '#' is not a whole number, the
        // segment is an ordinary name; a number out of range gives null and is not tried as a
        // name.
        if (segment.size() > 1 && segment.front() == '#' && ParseInt(segment.substr(1), index)) {
            if (index < 0 || index >= o->ChildCount()) return nullptr;
            GameObject* child = o->Child(index);
            return child && child->IsAlive() ? child : nullptr;
        }
        for (int i = 0; i < o->ChildCount(); ++i) {
            GameObject* child = o->Child(i);
            // The first living child with this name is taken, and the search does not go back to a
            // later one of the same name if the rest of the path fails below it.
            if (child && child->IsAlive() && child->Name() == segment) return child;
        }
        return nullptr;
    };
    GameObject* result = nullptr;
    scenes.ForEachRoot(FindScope::IncludePersistent, [&](GameObject* root) {
        // The root is matched by name only, so '#' has no special meaning in the first segment. If
        // several roots share the name, the first one under which the whole path resolves is used:
        // a failed try leaves `result` null and the next root gets its turn.
        if (result || root->Name() != segments.front()) return;
        GameObject* o = root;
        for (std::size_t i = 1; o && i < segments.size(); ++i) o = childOf(o, segments[i]);
        result = o;
    });
    return result;
}

}  // namespace eng::testing
