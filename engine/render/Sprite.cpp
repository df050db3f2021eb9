#include "engine/render/Sprite.h"

#include <cmath>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include <pugixml.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/render/detail/SvgPixels.h"
#include "engine/resources/Resources.h"

namespace eng {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, std::string name) {
    std::shared_ptr<Sprite> s(new Sprite());
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = {pivot.x * rect.width, pivot.y * rect.height};
    s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit;
    s->name_ = name.empty() && s->texture_ ? s->texture_->Name() : std::move(name);
    s->Measure();
    return s;
}

std::shared_ptr<Sprite> Sprite::CreatePlaceholder(const PlaceholderSpriteDef& def) {
    std::shared_ptr<Sprite> s(new Sprite());
    s->name_ = def.name;
    s->pixelsPerUnit_ = def.pixelsPerUnit > 0 ? def.pixelsPerUnit : kDefaultPixelsPerUnit;
    s->rect_ = {0, 0, std::max(def.size.x, 0.0f) * s->pixelsPerUnit_,
                std::max(def.size.y, 0.0f) * s->pixelsPerUnit_};
    s->readable_ = def.readable;
    if (s->readable_) {
        // Whole pixels, so that the texture covers the rectangle exactly.
        s->rect_.width = std::clamp(std::round(s->rect_.width), 1.0f, static_cast<float>(kMaxReadablePixels));
        s->rect_.height =
            std::clamp(std::round(s->rect_.height), 1.0f, static_cast<float>(kMaxReadablePixels));
    }
    s->pivot_ = {def.pivot.x * s->rect_.width, def.pivot.y * s->rect_.height};
    s->Measure();
    s->color_ = def.color;
    s->outline_ = def.outline;
    s->picture_ = def.picture;
    if (!s->picture_ && !def.pictureFile.empty())
        s->pendingPicture_ = std::make_unique<PendingPicture>(
            PendingPicture{def.pictureFile, def.picturePath, def.pictureContext});
    return s;
}

void Sprite::MakePixels() const {
    const int w = static_cast<int>(rect_.width), h = static_cast<int>(rect_.height);
    texture_ = Texture2D::Create(
        {.width = w, .height = h, .name = name_, .readable = true, .fill = Color32::From(color_)});
    if (!Picture()) return;
    std::string error;
    if (!detail::DrawSvg(picture_->svg, *texture_, error)) {
        texture_->Fill(Color32::From(color_));
        Log::Error(picture_->path + ": " + error + "; readable sprite '" + name_ +
                   "' is filled with its colour");
    }
    texture_->Apply();
}

namespace {

// The picture file an entry names; none (and `error` says why) when the path or the file is refused.
// Only looked at here: its text is read when the picture is first needed (ReadPictureFile).
std::optional<std::filesystem::path> LocatePicture(const Resources& resources, const std::string& picture,
                                                   std::string& error) {
    namespace fs = std::filesystem;
    const std::string quoted = "picture '" + picture + "'";
    // Checked before the file system sees it: the path must stay inside the sprites folder.
    bool escapes = picture.empty() || picture.front() == '/' || picture.find('\\') != std::string::npos ||
                   picture.find(':') != std::string::npos || picture.find('\0') != std::string::npos;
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
    if (picture.size() < 5 || picture.compare(picture.size() - 4, 4, ".svg") != 0) {
        error = quoted + " is not an .svg file";
        return std::nullopt;
    }
    const std::string path = "sprites/" + picture;
    const auto file = resources.Locate(path, {""});
    std::error_code ec;
    // A link could lead anywhere; pictures are plain files.
    if (!file || fs::symlink_status(*file, ec).type() != fs::file_type::regular) {
        error = quoted + ": no such file " + path;
        return std::nullopt;
    }
    const auto bytes = fs::file_size(*file, ec);
    if (ec || bytes > kMaxPictureBytes) {
        error = quoted + ": " + path + " is larger than " + std::to_string(kMaxPictureBytes / 1024) + " KiB";
        return std::nullopt;
    }
    return *file;
}

// The located picture's text; none (and `error` says why) when it is not a well-formed SVG file.
std::shared_ptr<const SpritePicture> ReadPictureFile(const std::filesystem::path& file, const std::string& path,
                                                     std::string& error) {
    const std::string quoted = "picture '" + path.substr(std::string_view("sprites/").size()) + "'";
    auto out = std::make_shared<SpritePicture>();
    out->path = path;
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    if (ec || bytes > kMaxPictureBytes) {
        error = quoted + ": " + path + " is no longer a readable file";
        return nullptr;
    }
    out->svg.resize(static_cast<std::size_t>(bytes));
    if (!in.read(out->svg.data(), static_cast<std::streamsize>(out->svg.size())) ||
        out->svg.find("<svg") == std::string::npos) {
        error = quoted + ": " + path + " is not a readable SVG file";
        return nullptr;
    }
    // A picture that is not well-formed never reaches the rasteriser; document types are refused so
    // no entity is ever expanded.
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(out->svg.data(), out->svg.size(), pugi::parse_default & ~pugi::parse_doctype);
    if (!parsed || !doc.child("svg") || out->svg.find("<!DOCTYPE") != std::string::npos) {
        error = quoted + ": " + path + " is not a well-formed SVG file";
        return nullptr;
    }
    return out;
}

}  // namespace

void Sprite::ReadPendingPicture() const {
    const std::unique_ptr<PendingPicture> pending = std::move(pendingPicture_);
    std::string error;
    picture_ = ReadPictureFile(pending->file, pending->path, error);
    if (!picture_) Log::Error(pending->context + error + ", drawn as its colour");
}

std::shared_ptr<Sprite> SpriteLibrary::Find(std::string_view name) {
    if (!loaded_ && Engine::HasCurrent()) Load(Engine::Current().Assets());
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

void SpriteLibrary::Add(std::shared_ptr<Sprite> sprite) {
    if (!sprite) return;
    if (!loaded_ && Engine::HasCurrent()) Load(Engine::Current().Assets());
    sprites_[sprite->Name()] = std::move(sprite);
}

const std::vector<std::shared_ptr<Sprite>>& SpriteLibrary::FindSheet(std::string_view path) {
    static const std::vector<std::shared_ptr<Sprite>> none;
    if (!loaded_ && Engine::HasCurrent()) Load(Engine::Current().Assets());
    auto it = sheets_.find(path);
    return it == sheets_.end() ? none : it->second;
}

std::size_t SpriteLibrary::Count() {
    if (!loaded_ && Engine::HasCurrent()) Load(Engine::Current().Assets());
    return sprites_.size();
}

void SpriteLibrary::Load(Resources& resources) {
    loaded_ = true;
    struct NoRefs : FieldContext {
        GameObject* ResolveObject(const nlohmann::json&, std::string&) override { return nullptr; }
    } ctx;
    // Sheets name sprites of any file: they are filled once every file is read.
    struct SheetNames {
        std::string file;
        std::string path;
        const nlohmann::json* names;
    };
    std::vector<SheetNames> sheets;
    static constexpr std::string_view kEntryKeys[] = {"size",          "color",   "pivot",   "outline",
                                                      "pixelsPerUnit", "picture", "readable"};
    for (const std::string& path : resources.ListFolder("sprites")) {
        const nlohmann::json* doc = resources.LoadJson(path);
        if (!doc) continue;
        const auto list = doc->is_object() ? doc->find("sprites") : doc->end();
        const auto sheetList = doc->is_object() ? doc->find("sheets") : doc->end();
        if ((list == doc->end() && sheetList == doc->end()) || (list != doc->end() && !list->is_object())) {
            Log::Error(path + ".json: a sprite file is {\"sprites\": {\"Name\": {...}}}");
            continue;
        }
        for (const auto& [key, value] : doc->items())
            if (key != "sprites" && key != "sheets")
                Log::Error(path + ".json: unknown key '" + key +
                           "' (a sprite file holds \"sprites\" and \"sheets\")");
        if (sheetList != doc->end()) {
            if (!sheetList->is_object()) {
                Log::Error(path + ".json: \"sheets\" is {\"Path/of/sheet\": [\"Sprite\", ...]}");
            } else {
                for (const auto& [sheet, names] : sheetList->items()) {
                    if (!names.is_array())
                        Log::Error(path + ".json: sheet '" + sheet + "' is a list of sprite names");
                    else
                        sheets.push_back({path, sheet, &names});
                }
            }
        }
        if (list == doc->end()) continue;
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
                if (auto v = entry.find("readable"); v != entry.end())
                    error += detail::ReadValue(def.readable, *v, ctx);
                if (auto v = entry.find("size"); v != entry.end())
                    error += detail::ReadValue(def.size, *v, ctx);
                if (auto v = entry.find("color"); v != entry.end())
                    error += detail::ReadValue(def.color, *v, ctx);
                if (auto v = entry.find("pivot"); v != entry.end())
                    error += detail::ReadValue(def.pivot, *v, ctx);
                if (auto v = entry.find("outline"); v != entry.end())
                    error += detail::ReadValue(def.outline, *v, ctx);
                if (auto v = entry.find("pixelsPerUnit"); v != entry.end())
                    error += detail::ReadValue(def.pixelsPerUnit, *v, ctx);
                if (auto v = entry.find("picture"); v != entry.end()) {
                    std::string pictureError;
                    if (!v->is_string())
                        pictureError = "a picture is a path such as \"svg/" + name + ".svg\"";
                    else if (auto file = LocatePicture(resources, v->get<std::string>(), pictureError)) {
                        def.pictureFile = std::move(*file);
                        def.picturePath = "sprites/" + v->get<std::string>();
                        def.pictureContext = path + ".json: sprite '" + name + "': ";
                    }
                    if (!pictureError.empty())
                        error += (error.empty() ? "" : "; ") + pictureError + ", drawn as its colour";
                }
            }
            if (!error.empty()) Log::Error(path + ".json: sprite '" + name + "': " + error);
            sprites_[name] = Sprite::CreatePlaceholder(def);
        }
    }
    for (const SheetNames& sheet : sheets) {
        std::vector<std::shared_ptr<Sprite>>& out = sheets_[sheet.path];
        if (!out.empty())
            Log::Error(sheet.file + ".json: sheet '" + sheet.path +
                       "' is declared twice; the last one holds");
        out.clear();
        for (const nlohmann::json& n : *sheet.names) {
            const std::string name = n.is_string() ? n.get<std::string>() : std::string();
            auto it = n.is_string() ? sprites_.find(name) : sprites_.end();
            if (it != sprites_.end()) {
                out.push_back(it->second);
                continue;
            }
            Log::Error(sheet.file + ".json: sheet '" + sheet.path + "' element " +
                       std::to_string(out.size()) +
                       (n.is_string() ? ": no sprite named '" + name + "'" : ": not a sprite name") +
                       ", a 1 x 1 placeholder stands in its place");
            out.push_back(Sprite::CreatePlaceholder({.name = name}));
        }
    }
}

}  // namespace eng
