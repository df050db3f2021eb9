/*
 * Checks an assets folder by really building its content and collecting what goes wrong as text
 * lines in one ContentReport. CheckContent drives the run: the build list first, then each scene
 * and template in an engine of its own, then the sprites, and last the spelling of the paths.
 * Checker::Build wraps the engine work: it captures the log, runs a callback that loads and
 * inspects one file, and turns the captured warnings and errors into problems once the engine is
 * gone. Inside the callbacks some checks read the raw JSON and others the built objects, and
 * CheckListeners compares the two. The report and the set of log lines already told are shared by
 * all builds, so a repeated message appears once.
 */
#include "ContentCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneData.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/Graphic.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

// A resource path: relative to the assets folder, forward slashes, no extension.
std::string ResourcePath(const fs::path& file, const fs::path& root) {
    // Works on the text of the paths without asking the disk, so `file` must start with `root`, as
    // paths listed from it do: assets/templates/ui/Button.json under assets gives
    // templates/ui/Button.
    fs::path rel = file.lexically_relative(root);
    // Drops just the last extension, so a file named a.b.json becomes a.b.
    rel.replace_extension();
    return rel.generic_string();
}

std::vector<fs::path> JsonFiles(const fs::path& dir, bool recursive) {
    std::vector<fs::path> out;
    std::error_code ec;
    // A missing folder gives an empty list instead of an exception, so a project without templates
    // is simply checked for the rest.
    if (!fs::is_directory(dir, ec)) return out;
    const auto add = [&](const fs::directory_entry& e) {
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    };
    if (recursive)
        for (const auto& e : fs::recursive_directory_iterator(dir, ec)) add(e);
    else
        for (const auto& e : fs::directory_iterator(dir, ec)) add(e);
    // Directory iteration has no defined order; sorting makes two runs over the same folder report
    // in the same order.
    std::sort(out.begin(), out.end());
    return out;
}

// A text member of a JSON object, or `fallback` when it is missing or of another kind (the build
// reports the wrong kind).
std::string TextOf(const nlohmann::json& object, const char* member, const char* fallback) {
    // On a value that is not an object, find() returns end(), so the fallback covers that case
    // too.
    const auto it = object.find(member);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

// Builds one file in a fresh engine and reports every warning and error the build logged.
class Checker {
public:
    Checker(const ContentCheckOptions& options, ContentReport& report) : options_(options), report_(report) {}

    void Scene(const fs::path& file) {
        const std::string name = file.stem().string();
        const std::string resource = "scenes/" + name;
        // The callback gets its name without extension for loading, while messages use the name
        // with .json. For scenes/Menu.json these are scenes/Menu and scenes/Menu.json.
        Build(resource + ".json", [&](eng::Engine& engine, eng::BuildReport& build) {
            const nlohmann::json* doc = engine.Assets().LoadJson(resource);
            // Leaving early loses nothing: Build still gathers whatever was logged up to here.
            if (!doc) return;
            CheckDebugSwitches(resource + ".json", *doc);
            eng::Scene* scene = engine.Scenes().CreateScene(name);
            // Creation only: no hooks run, so a scene needs none of the services it expects at run time.
            eng::SceneRuntime::BuildScope scope(engine.Runtime(), scene);
            // The object pointers are used only inside this callback, while the engine that built
            // them still exists. The build adds its problem count to `build`, which Build compares
            // with the log afterwards.
            const std::vector<eng::GameObject*> roots =
                eng::SceneData::Build(*doc, resource + ".json", nullptr, &build);
            CheckListeners(engine, resource + ".json", *doc, roots);
            CheckSpriteNames(resource + ".json", roots);
        });
        // Counts files attempted, not files that passed: a scene that could not be loaded is
        // counted as well.
        ++report_.scenes;
    }

    void Template(const fs::path& file) {
        const std::string resource = ResourcePath(file, options_.assetsDir);  // "templates/..."
        // Templates are looked up relative to their own folder, so templates/ui/Button becomes
        // ui/Button. This relies on the file coming from the templates folder; the prefix is cut
        // by length and not compared.
        const std::string path = resource.substr(std::string("templates/").size());
        Build(resource + ".json", [&](eng::Engine& engine, eng::BuildReport& build) {
            const nlohmann::json* doc = engine.Assets().LoadJson(resource);
            if (!doc) return;
            CheckDebugSwitches(resource + ".json", *doc);
            eng::GameObject* prototype = engine.Templates().Get(path);
            if (!prototype) return;
            // Get() takes no report argument, so the counts of its build are fetched afterwards
            // and put where Build reads them.
            build = engine.Templates().LastReport();
            // A template has a single root, passed as a list of one so that scenes and templates
            // share the same checks.
            CheckListeners(engine, resource + ".json", *doc, {prototype});
            CheckSpriteNames(resource + ".json", {prototype});
        });
        ++report_.templates;
    }

    // Every packed sprite is shown somewhere (the sprite files are the game's pictures): each has a
    // picture, or a child would see a flat box. Pictures that fail to read are the library's to log.
    void SpritePictures() {
        Build("sprites", [&](eng::Engine& engine, eng::BuildReport&) {
            eng::SpriteLibrary& library = eng::Sprites();
            library.ParseAll();  // its files' problems are logged now, not at a first use
            for (const std::string& path : engine.Assets().ListFolder("sprites")) {
                const nlohmann::json* doc = engine.Assets().LoadJson(path);
                // The contains() test must come before the const operator[], which may not be used
                // with a missing key.
                if (!doc || !doc->is_object() || !doc->contains("sprites") || !(*doc)["sprites"].is_object())
                    continue;
                for (const auto& [name, entry] : (*doc)["sprites"].items()) {
                    // An entry that names a picture is passed over. One that does not is still
                    // looked up, and is reported only if the library's sprite has no picture
                    // either.
                    if (!entry.is_object() || entry.contains("picture")) continue;
                    const std::shared_ptr<eng::Sprite> sprite = library.Find(name);
                    if (sprite && !sprite->Picture())
                        report_.problems.push_back(
                            path + ".json: sprite '" + name +
                            "' has no picture; a shipped sprite is drawn (\"picture\": "
                            "\"svg/" +
                            name + ".svg\")");
                }
            }
        });
    }

private:
    template <class F>
    void Build(const std::string& file, F&& build) {
        // Declared outside the engine's block so that it outlives the engine: messages logged
        // while the engine shuts down are captured too, and are read only after that.
        eng::LogCapture log;
        eng::BuildReport counts;
        {
            eng::EngineConfig config;
            config.assetsDir = options_.assetsDir;
            eng::Engine engine(std::move(config));
            // Registration has to come before the build, or the game's components would be unknown
            // types. An empty function is skipped because calling one throws.
            if (options_.setup) options_.setup(engine);
            build(engine, counts);
        }
        // Counts every warning and error of this build, including those not repeated in the
        // report.
        int logged = 0;
        for (const eng::LogMessage& m : log.Messages()) {
            if (m.type == eng::LogType::Log) continue;
            // A sprite file's problem is logged by every build that parses the file: said once.
            if (!reported_.insert(m.text).second) {
                // A repeat still counts as logged; otherwise the summary line below would be added
                // for a problem already reported.
                ++logged;
                continue;
            }
            // Adds the file name only when the message does not already contain it, so that each
            // line names its file exactly where needed.
            report_.problems.push_back(m.text.find(file) == std::string::npos ? file + ": " + m.text
                                                                              : m.text);
            ++logged;
        }
        // Catches problems the build counted without logging any, which would otherwise let the
        // check pass. With a count of 3 and no warning or error, the report gets
        // "scenes/Menu.json: 3 problems in the build".
        if (logged == 0 && counts.Problems() > 0)
            report_.problems.push_back(file + ": " + std::to_string(counts.Problems()) +
                                       " problems in the build");
    }

    // Debug switches ship off: no component field or override `_isOnDebug` set to true.
    void CheckDebugSwitches(const std::string& file, const nlohmann::json& doc) {
        const auto flag = [&](const nlohmann::json& fields, const std::string& where,
                              const std::string& type) {
            if (!fields.is_object()) return;
            const auto it = fields.find("_isOnDebug");
            // Anything but a JSON false is reported, which includes 1, 0, null and the text
            // "false"; leaving the field out is fine.
            if (it != fields.end() && *it != false)
                report_.problems.push_back(file + ": object '" + where + "': " + type +
                                           "._isOnDebug is on; shipped content keeps debug switches off");
        };
        ForEachObject(doc, [&](const nlohmann::json& n, const std::string& path) {
            // Fields can be set in two places of different shape: `components` is an array whose
            // entries carry a type member, while `overrides` is an object keyed by the type name.
            // Both are searched.
            if (auto comps = n.find("components"); comps != n.end() && comps->is_array())
                for (const auto& c : *comps)
                    if (c.is_object() && c.contains("fields"))
                        flag(c["fields"], path, TextOf(c, "type", "?"));
            if (auto ov = n.find("overrides"); ov != n.end() && ov->is_object())
                for (const auto& [type, fields] : ov->items()) flag(fields, path, type);
        });
    }

    // A sprite name the library does not know draws a bare placeholder box at run time (and a renderer
    // without a size says so only when first drawn): every name a renderer or image shows must be a
    // packed sprite.
    void CheckSpriteNames(const std::string& file, const std::vector<eng::GameObject*>& roots) {
        // A std::function rather than a plain lambda, because the body has to call itself by name
        // for the children.
        const std::function<void(const eng::GameObject&, const std::string&)> visit =
            [&](const eng::GameObject& o, const std::string& parent) {
                const std::string path = parent.empty() ? o.Name() : parent + "/" + o.Name();
                auto check = [&](const std::string& name, const char* where) {
                    // An empty name means that no sprite is set and passes.
                    if (!name.empty() && !eng::Sprites().Find(name))
                        report_.problems.push_back(file + ": object '" + path + "': " + where + " '" + name +
                                                   "' is no packed sprite");
                };
                // The two tests are independent, so an object with both a renderer and an image
                // has both checked.
                if (const auto* r = o.GetComponent<eng::SpriteRenderer>())
                    check(r->sprite, "SpriteRenderer.sprite");
                if (const auto* i = o.GetComponent<eng::Image>()) {
                    check(i->sprite, "Image.sprite");
                    check(i->overrideSprite, "Image.overrideSprite");
                }
                for (int i = 0; i < o.ChildCount(); ++i)
                    if (const eng::GameObject* child = o.Child(i)) visit(*child, path);
            };
        for (const eng::GameObject* root : roots)
            if (root) visit(*root, "");
    }

    // Calls `visit` with every object entry of a scene file and its path, down to the depth the build
    // loads (the build reports a deeper tree).
    template <class F>
    static void ForEachObject(const nlohmann::json& doc, F&& visit) {
        // Roots start at depth 1 and each level of `children` adds one.
        const std::function<void(const nlohmann::json&, const std::string&, int)> node =
            [&](const nlohmann::json& n, const std::string& parent, int depth) {
                if (!n.is_object()) return;
                // CheckListeners looks these paths up among the built objects, so the fallback
                // must be the name the build gives to a nameless object.
                const std::string name = TextOf(n, "name", "GameObject");
                const std::string path = parent.empty() ? name : parent + "/" + name;
                visit(n, path);
                // Tested after the visit: an object at the limit is still visited, its children
                // are not. With a limit of 3, that means root, child and grandchild.
                if (depth >= eng::kMaxObjectDepth) return;
                if (auto children = n.find("children"); children != n.end() && children->is_array())
                    for (const auto& child : *children) node(child, path, depth + 1);
            };
        // A document without an `objects` array simply has nothing visited.
        if (auto objects = doc.find("objects");
            doc.is_object() && objects != doc.end() && objects->is_array())
            for (const auto& o : *objects) node(o, "", 1);
    }

    // Listeners written in data ({"target", "component", "method"}) are looked up only when their event
    // fires, so a misspelt type or method, or a target without that component, would fail only when a
    // child taps the button. They are checked here against the registry and the built objects.
    void CheckListeners(eng::Engine& engine, const std::string& file, const nlohmann::json& doc,
                        const std::vector<eng::GameObject*>& roots) {
        // `entry` points into the document, which must therefore stay unchanged until the
        // listeners have been checked.
        struct Listener {
            const nlohmann::json* entry;
            std::string objectPath, where;
        };
        // Listeners are collected first and checked after the whole document has been walked,
        // because one may target an id that belongs to an object further down.
        std::vector<Listener> listeners;
        // From an object's id to its path. If an id occurs twice, the later object replaces the
        // earlier one.
        std::map<std::string, std::string> idPaths;
        // Field values are searched as deep as objects may nest; what lies deeper is no listener the
        // game would read either.
        std::function<void(const nlohmann::json&, const std::string&, const std::string&, int)> scan =
            [&](const nlohmann::json& value, const std::string& objectPath, const std::string& where,
                int depth) {
                // Recognised by shape, not by field name: any object with a text `component` and
                // `method` counts, wherever it lies in a field's value. A target is not required,
                // and nothing inside a listener is searched further.
                if (value.is_object() && value.contains("component") && value.contains("method") &&
                    value["component"].is_string() && value["method"].is_string()) {
                    listeners.push_back({&value, objectPath, where});
                    return;
                }
                // Iterating a JSON object yields its values, so one loop serves objects and arrays
                // alike.
                if ((value.is_object() || value.is_array()) && depth < eng::kMaxObjectDepth)
                    for (const auto& item : value) scan(item, objectPath, where, depth + 1);
            };
        ForEachObject(doc, [&](const nlohmann::json& n, const std::string& path) {
            if (auto id = n.find("id"); id != n.end() && id->is_string())
                idPaths[id->get<std::string>()] = path;
            if (auto comps = n.find("components"); comps != n.end() && comps->is_array())
                for (const auto& c : *comps)
                    if (c.is_object() && c.contains("fields") && c["fields"].is_object())
                        for (const auto& [field, value] : c["fields"].items())
                            scan(value, path, TextOf(c, "type", "?") + "." + field, 1);
            if (auto ov = n.find("overrides"); ov != n.end() && ov->is_object())
                for (const auto& [type, fields] : ov->items())
                    if (fields.is_object())
                        for (const auto& [field, value] : fields.items())
                            scan(value, path, type + "." + field, 1);
        });

        // Resolves a path against the built objects. For Canvas/Panel/Button, a root named Canvas
        // is asked for Panel/Button. Several roots may share a name, so the search goes on to the
        // next when one lacks the child.
        const auto find = [&](const std::string& path) -> eng::GameObject* {
            const auto slash = path.find('/');
            const std::string first = path.substr(0, slash);
            for (eng::GameObject* r : roots) {
                if (!r || r->Name() != first) continue;
                if (slash == std::string::npos) return r;
                if (eng::GameObject* found = r->FindChild(std::string_view(path).substr(slash + 1)))
                    return found;
            }
            return nullptr;
        };
        // Type, method and target are checked in this order and the first failure ends the
        // listener, so each yields at most one problem.
        for (const Listener& l : listeners) {
            const nlohmann::json& e = *l.entry;
            const std::string component = e["component"].get<std::string>();
            const std::string method = e["method"].get<std::string>();
            const std::string at = file + ": object '" + l.objectPath + "': " + l.where + ": a listener ";
            const eng::ComponentType* type = engine.Types().Find(component);
            if (!type) {
                report_.problems.push_back(at + "names the unknown component type '" + component + "'");
                continue;
            }
            // An argument written as null counts as no argument.
            const bool withArgument = e.contains("argument") && !e["argument"].is_null();
            // Methods with and without an argument are registered in separate tables, so a known
            // method called in the form it was not registered for is reported too.
            if (withArgument ? !type->methodsWithArg.count(method) : !type->methods.count(method)) {
                report_.problems.push_back(at + "calls '" + method + "', which " + component + " has not" +
                                           (withArgument ? " with an argument" : " without an argument"));
                continue;
            }
            // Unresolved targets are the build's to report; a resolved one must carry the component.
            const nlohmann::json target = e.value("target", nlohmann::json());
            std::string targetPath;
            // A path takes precedence over an id when both are given. If neither leads anywhere,
            // targetPath stays empty and the listener is skipped below.
            if (target.is_object() && target.contains("path") && target["path"].is_string())
                targetPath = target["path"].get<std::string>();
            else if (target.is_object() && target.contains("id") && target["id"].is_string())
                if (auto it = idPaths.find(target["id"].get<std::string>()); it != idPaths.end())
                    targetPath = it->second;
            eng::GameObject* object = targetPath.empty() ? nullptr : find(targetPath);
            if (!object) continue;
            bool has = false;
            // Type names are compared as exact text.
            for (const auto& c : object->Components()) has = has || c->TypeName() == component;
            if (!has)
                report_.problems.push_back(at + "targets '" + targetPath + "', which has no " + component);
        }
    }

    // Holds the raw text, before a file name is put in front, and lives as long as the Checker.
    // Problems the checks add themselves do not pass through it.
    std::set<std::string> reported_;  // the log lines reported so far
    // Both members are references, so the options and the report must outlive the Checker.
    const ContentCheckOptions& options_;
    ContentReport& report_;
};

// Compares the list and the folder in both directions: a listed name without a file is a problem,
// while a file that is not listed is only a note.
void CheckBuildList(const fs::path& root, const std::vector<fs::path>& sceneFiles, ContentReport& report) {
    const fs::path listFile = root / "scenes" / "BuildList.json";
    std::ifstream in(listFile);
    if (!in) {
        report.problems.push_back("scenes/BuildList.json: missing");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, malformed text gives a discarded value, which the next test
    // turns into a problem.
    const nlohmann::json list = nlohmann::json::parse(text.str(), nullptr, false);
    if (list.is_discarded() || !list.is_object() || !list.contains("scenes") || !list["scenes"].is_array()) {
        report.problems.push_back("scenes/BuildList.json: not {\"scenes\": [names...]}");
        return;
    }
    std::set<std::string> listed;
    for (const auto& n : list["scenes"]) {
        if (!n.is_string()) {
            report.problems.push_back("scenes/BuildList.json: an entry is not a scene name");
            continue;
        }
        const std::string name = n.get<std::string>();
        // A duplicate is reported but not skipped, so a name listed twice without a file gets the
        // missing-file problem both times.
        if (!listed.insert(name).second)
            report.problems.push_back("scenes/BuildList.json: '" + name + "' is listed twice");
        if (!fs::is_regular_file(root / "scenes" / (name + ".json")))
            report.problems.push_back("scenes/BuildList.json: '" + name + "' has no file scenes/" + name +
                                      ".json");
    }
    // The caller has already taken BuildList.json out of this list; otherwise it would be noted as
    // an unlisted scene.
    for (const fs::path& f : sceneFiles)
        if (!listed.count(f.stem().string()))
            report.notes.push_back("scenes/" + f.filename().string() +
                                   ": not in the build list, so it cannot be loaded");
}

// Resource lookups match case exactly; two paths that differ only in case are a mistake waiting for a
// case-insensitive file system.
void CheckCaseClashes(const fs::path& root, ContentReport& report) {
    // Maps each lowercased path to the spellings found for it: sprites/Hero and sprites/hero share
    // one key with two spellings. Extensions are gone by then, so hero.json beside hero.svg is one
    // spelling and no clash, whereas Hero.json beside hero.svg is one.
    std::map<std::string, std::set<std::string>> byLower;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(root, ec)) {
        if (!e.is_regular_file()) continue;
        const std::string path = ResourcePath(e.path(), root);
        std::string lower = path;
        // The parameter is unsigned char because tolower is undefined for negative values, which
        // bytes outside ASCII can be as plain char.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        byLower[lower].insert(path);
    }
    for (const auto& [lower, spellings] : byLower) {
        if (spellings.size() < 2) continue;
        std::string text;
        for (const auto& s : spellings) text += (text.empty() ? "" : ", ") + s;
        report.problems.push_back("resource paths differ only in case: " + text);
    }
}

}  // namespace

ContentReport CheckContent(const ContentCheckOptions& options) {
    ContentReport report;
    const fs::path& root = options.assetsDir;
    // Returns before the console setting is touched, so there is nothing to restore on this path.
    if (!fs::is_directory(root)) {
        report.problems.push_back(root.string() + ": not a folder");
        return report;
    }
    // The builds' messages reach the caller through the report, so the console is muted meanwhile
    // and its earlier setting put back at the end.
    const bool console = eng::Log::ConsoleEnabled();
    eng::Log::SetConsoleEnabled(false);
    // Scenes are taken only from the folder itself, since Checker::Scene names them by file name
    // alone; templates below may lie in subfolders.
    std::vector<fs::path> scenes = JsonFiles(root / "scenes", false);
    // BuildList.json sits among the scenes but is not one, so it has to go before the list is
    // compared and built.
    scenes.erase(std::remove_if(scenes.begin(), scenes.end(),
                                [](const fs::path& p) { return p.stem() == "BuildList"; }),
                 scenes.end());
    CheckBuildList(root, scenes, report);
    // One Checker serves the whole run, so that a message already reported for one file is not
    // repeated for the next.
    Checker checker(options, report);
    for (const fs::path& f : scenes) checker.Scene(f);
    for (const fs::path& f : JsonFiles(root / "templates", true)) checker.Template(f);
    if (fs::is_directory(root / "sprites")) checker.SpritePictures();
    CheckCaseClashes(root, report);
    eng::Log::SetConsoleEnabled(console);
    return report;
}

}  // namespace tools
