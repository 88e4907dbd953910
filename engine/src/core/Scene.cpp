// Scene files and templates: JSON object trees built off-scene, then attached and switched on, so every
// object of a file exists before any create hook runs.
#include <algorithm>
#include <filesystem>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "Internal.h"
#include "engine/core/Address.h"
#include "engine/core/FileAccess.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

// Returns false with the parser's message in error, and leaves out as it was, because the
// exception leaves before the assignment. Only parse errors are caught here; other exceptions pass
// through to the caller.
bool parseJson(const std::string& text, Json& out, std::string& error) {
    try {
        out = Json::parse(text);
        return true;
    } catch (const Json::parse_error& e) {
        error = e.what();
        return false;
    }
}

// The keys an object entry may have. buildObject reports a key that is not listed as an error but
// still builds the object, so a key newly read there, or newly written by saveObject, has to be
// added here too.
const std::set<std::string>& objectKeys() {
    static const std::set<std::string> keys = {
        "name",  "tag",        "layer",    "active",   "static", "position",         "rotation",
        "scale", "components", "children", "template", "set",    "dontDestroyOnLoad"};
    return keys;
}

// Limits on what one file may ask for, so a few bytes of data cannot ask for unbounded work.
constexpr int kMaxNesting = 256;                  // children inside children
// Compared with the depth argument, not with nesting_. An object in a scene starts at depth 0 and
// its template is built at depth 1, so sixteen templates may sit inside each other and the
// seventeenth is refused.
constexpr int kMaxTemplateDepth = 16;             // templates inside templates
constexpr size_t kMaxTemplateInstances = 100000;  // template instances built by one load

}  // namespace

// Builds object trees from JSON for one file (a scene or a template instance).
class SceneBuilder {
  public:
    explicit SceneBuilder(Runtime& rt) : rt_(rt) {}

    std::vector<std::string> errors;
    // Filled by loadSceneFromJson as each root is finished and read by builtRoot. It may only grow
    // at the end, because the name index remembers how far it has read.
    std::vector<GameObject*> roots;  // built roots of a scene

    // Returns null only when no object was created for this entry, so a caller never has a
    // half-made one to dispose of. Other problems go to ctx.errors and the object is still
    // returned. The parent may be null for a root.
    GameObject* buildObject(const Json& j, Transform* parent, LoadContext& ctx, int depth);
    // Binds the references collected in ctx.fixups and empties the list. It has to run after the
    // objects they name are built, and before attachBuiltTree switches those objects on.
    void resolve(LoadContext& ctx);
    void applyOverrides(LoadContext& ctx, const std::vector<std::pair<std::string, Json>>& overrides,
                        bool strict);
    GameObject* buildTemplate(const std::string& name, Transform* parent, LoadContext& outer, int depth);
    // An empty path or "." gives base itself, "./A" and "A" search below base, and "/A" searches
    // from the scene root. With a null base, "A" is searched from the scene root as well.
    GameObject* lookup(const std::string& path, GameObject* base) const;

  private:
    void buildComponents(GameObject* o, const Json& list, LoadContext& ctx);
    void readTransform(GameObject* o, const Json& j, LoadContext& ctx);
    Transform* builtRoot(std::string_view part);
    Runtime& rt_;
    // Built roots by name, so that binding a reference costs the same in a file of any size.
    std::unordered_map<std::string, std::vector<Transform*>> rootsByName_;
    // How many entries of roots are already in rootsByName_. The index is brought up to date on
    // demand, so each root is entered once, under the name it has at that moment.
    size_t rootsIndexed_ = 0;
    // Raised around the children loop of buildObject and not reset for a template, so it measures
    // the real depth of recursion across template borders. The values 0 to 255 are accepted, which
    // allows 256 levels of objects.
    int nesting_ = 0;
    std::vector<std::string> templateChain_;  // the templates being built, outermost first
    // Counts attempts for the whole life of the builder, including those that later fail to load.
    // It is what stops templates that stay shallow but multiply: ten children in each of six
    // levels would already ask for a million.
    size_t templateInstances_ = 0;
};

// Each value is read into a copy of the current one and then set through the transform's setter. A
// key that is absent leaves its part alone, so an entry that uses a template keeps the template's
// position, rotation or scale unless it names its own.
void SceneBuilder::readTransform(GameObject* o, const Json& j, LoadContext& ctx) {
    Transform& t = o->transform();
    if (j.contains("position")) {
        Vector3 p = t.localPosition();
        ctx.fieldStack = {"position"};
        typeOf<Vector3>().load(&p, j["position"], ctx);
        t.setLocalPosition(p);
    }
    if (j.contains("rotation")) {
        Quaternion q = t.localRotation();
        ctx.fieldStack = {"rotation"};
        typeOf<Quaternion>().load(&q, j["rotation"], ctx);
        t.setLocalRotation(q);
    }
    if (j.contains("scale")) {
        Vector3 s = t.localScale();
        ctx.fieldStack = {"scale"};
        typeOf<Vector3>().load(&s, j["scale"], ctx);
        t.setLocalScale(s);
    }
    ctx.fieldStack.clear();
}

// Adds to the components the object already has, so an entry with both "template" and "components"
// gets the template's components plus these. A bad entry is reported and skipped, and the rest of
// the list is still built.
void SceneBuilder::buildComponents(GameObject* o, const Json& list, LoadContext& ctx) {
    if (!list.is_array()) {
        ctx.fieldStack = {"components"};
        ctx.error("expected a list of components");
        ctx.fieldStack.clear();
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& cj = list[i];
        // The field stack is the location shown in error messages. Until the type is known it is
        // the list position, such as "components[2]"; after that it is the type name with the
        // field being read pushed on top.
        ctx.fieldStack = {"components[" + std::to_string(i) + "]"};
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ctx.error("a component needs a \"type\"");
            continue;
        }
        std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* type = rt_.types().component(typeName);
        // A type that is registered but has no create function cannot be built from a file, so it
        // is reported in the same way as an unknown name.
        if (!type || !type->create) {
            ctx.error("unknown component type \"" + typeName + "\"");
            continue;
        }
        // Attached before its fields are read, so property setters can reach the object (nothing runs yet:
        // the object is not in the scene).
        Component* c = o->addComponent(type->create());
        ctx.fieldStack = {typeName + ":"};
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            if (it.key() == "type") continue;
            const FieldInfo* f = type->findField(it.key());
            ctx.fieldStack.push_back(it.key());
            if (!f)
                ctx.error("unknown field");
            else if (f->isProperty())
                f->set(c, it.value(), ctx);
            else
                f->type->load(f->address(c), it.value(), ctx);
            ctx.fieldStack.pop_back();
        }
    }
    ctx.fieldStack.clear();
}

// The order matters: the object or its template first, then its own values, components and
// children, and "set" last. Each step may change what an earlier one made, and "set" can address
// the components and children that exist by then.
GameObject* SceneBuilder::buildObject(const Json& j, Transform* parent, LoadContext& ctx, int depth) {
    // Restored on the way out, so that siblings do not inherit this name. A child "Gun" of
    // "Player" reports its errors under "Player/Gun", and the next child starts again from
    // "Player".
    std::string savedPath = ctx.objectPath;
    if (!j.is_object()) {
        ctx.error("an object entry must be a JSON object");
        return nullptr;
    }
    std::string name = "GameObject";
    bool nameOk = !j.contains("name") || j["name"].is_string();
    if (j.contains("name") && nameOk) name = j["name"].get<std::string>();
    ctx.objectPath = savedPath.empty() ? name : savedPath + "/" + name;
    if (!nameOk) {
        ctx.fieldStack = {"name"};
        ctx.error("must be a string, got " + std::string(j["name"].type_name()));
        ctx.fieldStack.clear();
    }
    if (nesting_ >= kMaxNesting) {
        ctx.error("objects nest more than " + std::to_string(kMaxNesting) + " deep");
        ctx.objectPath = savedPath;
        return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!objectKeys().count(it.key())) {
            ctx.fieldStack = {it.key()};
            ctx.error("unknown object field");
            ctx.fieldStack.clear();
        }

    GameObject* o = nullptr;
    GameObject* savedRoot = ctx.refRoot;
    if (j.contains("template")) {
        if (!j["template"].is_string()) {
            ctx.error("\"template\" must be a template name");
            ctx.objectPath = savedPath;
            return nullptr;
        }
        // The depth grows only here; plain children pass it on unchanged. The parent is handed
        // through, so the template's root object takes the place of this entry and there is no
        // extra object between them.
        o = buildTemplate(j["template"].get<std::string>(), parent, ctx, depth + 1);
        if (!o) {
            ctx.objectPath = savedPath;
            return nullptr;
        }
        // Without a "name" in the entry the instance keeps the name its template gave it, and the
        // default "GameObject" is used for error paths only.
        if (j.contains("name")) o->name = name;
    } else {
        o = rt_.createDetached(name);
        if (parent) {
            o->transform().SetParent(parent, false);
        }
    }
    if (j.contains("tag")) {
        if (j["tag"].is_string())
            o->tag = j["tag"].get<std::string>();
        else
            ctx.error("\"tag\" must be a string");
    }
    if (j.contains("layer")) {
        const Json& layer = j["layer"];
        // Any integer type (signed or not); a huge unsigned value reads as negative, so it fails too.
        if (layer.is_number_integer() && layer.get<int64_t>() >= 0 && layer.get<int64_t>() <= 31)
            o->setLayer(static_cast<int>(layer.get<int64_t>()));
        else
            ctx.error("\"layer\" must be an integer 0…31");
    }
    if (j.contains("active")) {
        if (j["active"].is_boolean())
            o->activeSelf_ = j["active"].get<bool>();
        else
            ctx.error("\"active\" must be true or false");
    }
    if (j.contains("dontDestroyOnLoad")) {
        if (j["dontDestroyOnLoad"].is_boolean())
            o->dontDestroyOnLoad_ = j["dontDestroyOnLoad"].get<bool>();
        else
            ctx.error("\"dontDestroyOnLoad\" must be true or false");
    }
    readTransform(o, j, ctx);
    if (j.contains("components")) buildComponents(o, j["components"], ctx);
    if (j.contains("children")) {
        if (!j["children"].is_array())
            ctx.error("\"children\" must be a list of objects");
        else {
            ++nesting_;
            for (const Json& cj : j["children"]) buildObject(cj, &o->transform(), ctx, depth);
            --nesting_;
        }
    }
    if (j.contains("set")) {
        // Overrides inside a template instance: "Child/Path:Component.field", relative to the instance.
        if (!j["set"].is_object()) {
            ctx.error("\"set\" must map addresses to values");
        } else {
            GameObject* refRoot = ctx.refRoot;
            ctx.refRoot = o;
            for (auto it = j["set"].begin(); it != j["set"].end(); ++it) {
                Address a;
                std::string err;
                std::string text = it.key();
                // A key such as ":Light.range" has no object path. It becomes ".:Light.range", and
                // lookup turns the path "." into the instance itself.
                if (!text.empty() && text[0] == ':') text = "." + text;
                if (!Address::parse(text, a, err) || a.isStatic) {
                    ctx.error("bad address \"" + it.key() + "\": " + err);
                    continue;
                }
                GameObject* target = lookup(a.objectPath, o);
                if (!target) {
                    ctx.error("\"set\": no object \"" + a.objectPath + "\" in this instance");
                    continue;
                }
                ctx.fieldStack = {it.key()};
                a.write(rt_, target, it.value(), ctx);
                ctx.fieldStack.clear();
            }
            ctx.refRoot = refRoot;
        }
    }
    ctx.refRoot = savedRoot;
    ctx.objectPath = savedPath;
    return o;
}

GameObject* SceneBuilder::buildTemplate(const std::string& name, Transform* parent, LoadContext& outer,
                                        int depth) {
    // The chain holds the templates being built right now, not those already finished, so using
    // one template twice side by side is fine. If A uses B and B uses A, the message shows "A > B
    // > A".
    if (std::find(templateChain_.begin(), templateChain_.end(), name) != templateChain_.end()) {
        std::string chain;
        for (const std::string& t : templateChain_) chain += t + " > ";
        outer.error("template \"" + name + "\" contains itself (" + chain + name + ")");
        return nullptr;
    }
    if (depth > kMaxTemplateDepth) {
        outer.error("templates nest more than " + std::to_string(kMaxTemplateDepth) + " deep");
        return nullptr;
    }
    if (++templateInstances_ > kMaxTemplateInstances) {
        // Said once: the instances after the limit would each repeat it.
        if (templateInstances_ == kMaxTemplateInstances + 1)
            outer.error("more than " + std::to_string(kMaxTemplateInstances) +
                        " template instances in one load (templates that fan out too widely?)");
        return nullptr;
    }
    // The pointer leads into the template cache and is used during the whole build, while nested
    // templates may add entries. The cache therefore has to be a container whose elements stay in
    // place when it grows.
    const Json* tj = rt_.templateJson(name, outer);
    if (!tj) return nullptr;
    // A context of its own gives the errors the template's file name and keeps its references
    // apart from the outer file's. They are bound before the outer entry's "set" block is read, so
    // values given there come later and win.
    LoadContext ctx;
    ctx.file = rt_.templatePath(name);
    // Objects inside the template count toward the nesting of the place it is used in.
    templateChain_.push_back(name);
    GameObject* holder = buildObject(*tj, parent, ctx, depth);
    templateChain_.pop_back();
    if (holder) {
        // References inside a template are relative to the instance's root; they bind now.
        for (RefFixup& f : ctx.fixups)
            if (!f.root) f.root = holder;
        resolve(ctx);
    }
    for (auto& e : ctx.errors) outer.errors.push_back(e);
    return holder;
}

GameObject* SceneBuilder::lookup(const std::string& pathIn, GameObject* base) const {
    std::string_view path = pathIn;
    if (path.empty() || path == ".") return base;
    if (path.substr(0, 2) == "./") {
        path.remove_prefix(2);
        if (!base) base = nullptr;
    } else if (path[0] == '/') {
        base = nullptr;
        path.remove_prefix(1);
    }
    // With a base the search ends here. A path that is not found below it does not fall back to
    // the scene root.
    if (base) {
        Transform* t = base->transform().Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // From the scene root: the roots being built first, then the live scene.
    size_t slash = path.find('/');
    Transform* t = const_cast<SceneBuilder*>(this)->builtRoot(path.substr(0, slash));
    // Once a built root matches the first part of the path, the answer comes from its tree alone.
    // If "Player/Gun" finds a built "Player" without a "Gun", the result is null, even if the live
    // scene has such an object.
    if (t) {
        if (slash != std::string_view::npos) t = t->Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }
    return rt_.findByPath(path, true);
}

// What findChildIndexed would find among the built roots.
Transform* SceneBuilder::builtRoot(std::string_view part) {
    for (; rootsIndexed_ < roots.size(); ++rootsIndexed_)
        rootsByName_[roots[rootsIndexed_]->name].push_back(&roots[rootsIndexed_]->transform());
    std::string_view name;
    int index = 1;
    splitIndexed(part, name, index);
    auto it = rootsByName_.find(std::string(name));
    // The index counts from 1 among roots of the same name, in file order. "Enemy#2" gives the
    // second "Enemy", at position 1 of the vector, and a plain "Enemy" gives the first.
    if (it != rootsByName_.end() && static_cast<size_t>(index) <= it->second.size())
        return it->second[index - 1];
    // A name that itself contains '#'.
    if (name != part)
        if (auto whole = rootsByName_.find(std::string(part)); whole != rootsByName_.end())
            return whole->second.front();
    return nullptr;
}

void SceneBuilder::resolve(LoadContext& ctx) {
    // A slot written again while it waited (a "set" block, --set) takes its last value only.
    std::vector<bool> superseded(ctx.fixups.size(), false);
    std::unordered_set<void**> seen;
    // Going backwards, the first time a slot is seen is its last write. For the slots A, B, A the
    // first entry is marked and the other two are bound. A marked entry is not looked up either,
    // so a bad path that was replaced causes no error.
    for (size_t i = ctx.fixups.size(); i-- > 0;)
        if (!seen.insert(ctx.fixups[i].slot).second) superseded[i] = true;
    for (size_t i = 0; i < ctx.fixups.size(); ++i) {
        RefFixup& f = ctx.fixups[i];
        if (superseded[i]) continue;
        // A reference set to nothing also waits its turn as an entry, so it can replace an earlier
        // one for the same slot.
        if (f.clear) {
            *f.slot = nullptr;
            continue;
        }
        // An id names an object directly and takes priority over the path. When no target is
        // found, the error is recorded and the slot keeps the value it had.
        GameObject* target = f.id ? rt_.objectById(f.id) : lookup(f.path, f.root);
        if (!target) {
            ctx.errors.push_back(f.where + ": no object \"" + (f.id ? "#" + std::to_string(f.id) : f.path) +
                                 "\"");
            continue;
        }
        if (f.componentType) {
            Component* c = target->componentOfType(*f.componentType);
            if (!c) {
                ctx.errors.push_back(f.where + ": \"" + target->name + "\" has no " + f.componentType->name);
                continue;
            }
            *f.slot = c;
        } else if (f.wantsTransform) {
            *f.slot = &target->transform();
        } else {
            *f.slot = target;
        }
    }
    ctx.fixups.clear();
}

// Runs before resolve, so a reference given here replaces the file's own for the same slot instead
// of being overwritten by it. Paths start at the scene root. A missing object is held for later if
// the runtime asks for that, is an error if strict, and is otherwise skipped silently.
void SceneBuilder::applyOverrides(LoadContext& ctx,
                                  const std::vector<std::pair<std::string, Json>>& overrides, bool strict) {
    for (auto& [text, value] : overrides) {
        Address a;
        std::string err;
        if (!Address::parse(text, a, err)) {
            ctx.errors.push_back("--set " + text + ": " + err);
            continue;
        }
        if (a.isStatic) {
            LoadContext sc;
            sc.file = "--set";
            a.write(rt_, nullptr, value, sc);
            for (auto& e : sc.errors) ctx.errors.push_back(e);
            continue;
        }
        GameObject* target = lookup(a.objectPath, nullptr);
        if (!target) {
            if (rt_.holdMissingOverrides_)
                rt_.heldOverrides_.emplace_back(text, value);
            else if (strict)
                ctx.errors.push_back("--set " + text + ": no object \"" + a.objectPath + "\" in the scene");
            continue;
        }
        LoadContext sc;
        sc.file = "--set";
        sc.objectPath = a.objectPath;
        // The file's references still waiting to bind go along: a list the value resizes updates them.
        sc.fixups = std::move(ctx.fixups);
        a.write(rt_, target, value, sc);
        for (auto& e : sc.errors) ctx.errors.push_back(e);
        // The list has to come back even when the write failed, because it holds the references of
        // the whole file, and the next override and resolve both need it.
        ctx.fixups = std::move(sc.fixups);
    }
}

// ---------------------------------------------------------------------------------------------------------

void resolveFixupsNow(LoadContext& ctx, size_t first) {
    LoadContext pending;
    pending.fixups.assign(std::make_move_iterator(ctx.fixups.begin() + static_cast<std::ptrdiff_t>(first)),
                          std::make_move_iterator(ctx.fixups.end()));
    ctx.fixups.resize(first);
    SceneBuilder b(Runtime::current());
    b.resolve(pending);
    for (auto& e : pending.errors) ctx.errors.push_back(e);
}

// Reads and parses a template once and then serves it from the cache. Failures are not cached, so
// a template whose file is missing or broken is tried again at the next use.
const Json* Runtime::templateJson(const std::string& name, LoadContext& ctx) {
    auto it = templateCache_.find(name);
    if (it != templateCache_.end()) return &it->second;
    if (!safeAssetName(name)) {
        ctx.error("bad template name \"" + name + "\"");
        return nullptr;
    }
    std::string text, error;
    if (!readTextFile(templatePath(name), kMaxDataFileBytes, text, error)) {
        if (!std::filesystem::exists(templatePath(name)))
            ctx.error("no template \"" + name + "\" (" + templatePath(name) + ")");
        else
            ctx.error("template \"" + name + "\": " + templatePath(name) + " " + error);
        return nullptr;
    }
    Json j;
    if (!parseJson(text, j, error)) {
        ctx.error("template \"" + name + "\" is not valid JSON: " + error);
        return nullptr;
    }
    if (!j.is_object()) {
        ctx.error("template \"" + name + "\" must be one object");
        return nullptr;
    }
    return &templateCache_.emplace(name, std::move(j)).first->second;
}

bool Runtime::safeAssetName(const std::string& name) {
    // The name becomes part of a file path, so separators are refused by the character list and
    // ".." by the last test. "Level 1.5" passes, while "a/b", "a..b" and an empty name do not.
    if (name.empty() || name.size() > 128) return false;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // have for bytes above 127.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' || c == '.'))
            return false;
    return name.find("..") == std::string::npos;
}

// The current scene is unloaded only in loadSceneFromJson, so a name that is unknown, or a file
// that cannot be read or parsed, leaves it running. The filter may change the JSON before anything
// is built from it.
std::vector<std::string> Runtime::loadSceneNow(const std::string& name) {
    std::string path = scenePath(name);
    std::string text, error;
    if (!safeAssetName(name) || !std::filesystem::exists(path)) {
        std::string m = "No scene named \"" + name + "\" (" + path + ").";
        log_.error(m);
        return {m};
    }
    if (!readTextFile(path, kMaxDataFileBytes, text, error)) {
        std::string m = path + ": " + error;
        log_.error(m);
        return {m};
    }
    Json j;
    if (!parseJson(text, j, error)) {
        std::string m = path + ": not valid JSON: " + error;
        log_.error(m);
        return {m};
    }
    if (sceneFilter_) sceneFilter_(name, j);
    return loadSceneFromJson(j, name, path);
}

// Errors do not stop the load: whatever could be built is attached, and the messages are both
// logged and returned. The old scene is gone even if the new JSON has no "objects" list.
std::vector<std::string> Runtime::loadSceneFromJson(const Json& scene, const std::string& name,
                                                    const std::string& file) {
    unloadScene();
    sceneName_ = name;
    SceneBuilder b(*this);
    LoadContext ctx;
    ctx.file = file;
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        ctx.error("a scene is an object with an \"objects\" list");
    } else {
        for (auto it = scene.begin(); it != scene.end(); ++it)
            if (it.key() != "objects" && it.key() != "description") {
                ctx.fieldStack = {it.key()};
                ctx.error("unknown scene field");
                ctx.fieldStack.clear();
            }
        for (const Json& oj : scene["objects"]) {
            GameObject* o = b.buildObject(oj, nullptr, ctx, 0);
            if (o) b.roots.push_back(o);
        }
    }
    // The order is fixed: overrides may add or replace pending references, resolve binds them, and
    // attaching comes last, so hooks find their references in place.
    b.applyOverrides(ctx, overrides_, true);
    b.resolve(ctx);
    attachBuiltTree(b.roots);
    for (const std::string& e : ctx.errors) log_.error(e);
    return ctx.errors;
}

void Runtime::attachBuiltTree(const std::vector<GameObject*>& roots) {
    // Mark every object live first (depth-first in file order, which is the order finds see them), then
    // switch the roots on in file order.
    std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->inScene_ = true;
        for (auto& c : o->components_) inScene_.add(c.get());
        const auto& children = o->transform_.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    // Built roots are new, so none is registered yet (registerRoot would search the whole list each time).
    for (GameObject* r : roots)
        if (!r->transform_.parent()) roots_.push_back(r);
    for (GameObject* r : roots) onActivationChanged(r);
}

// Returns the tree still detached. The caller must pass it to attachBuiltTree, and may change it
// before that without a hook seeing the earlier state. Errors are logged, and an instance with
// errors in it is still returned.
GameObject* Runtime::buildFromTemplate(const std::string& templateName, Transform* parent) {
    SceneBuilder b(*this);
    LoadContext ctx;
    ctx.file = templatePath(templateName);
    GameObject* o = b.buildTemplate(templateName, nullptr, ctx, 0);
    for (const std::string& e : ctx.errors) log_.error(e);
    if (o && parent) o->transform_.SetParent(parent, false);
    return o;
}

GameObject* Runtime::Instantiate(const std::string& templateName, Transform* parent) {
    GameObject* o = buildFromTemplate(templateName, parent);
    if (o) attachBuiltTree({o});
    return o;
}

GameObject* Runtime::Instantiate(const std::string& templateName, const Vector3& position,
                                 const Quaternion& rotation, Transform* parent) {
    GameObject* o = buildFromTemplate(templateName, parent);
    if (!o) return nullptr;
    // The pose is set after the parent and before attaching, so it replaces the template's own and
    // is already in place when the hooks run.
    o->transform_.setPosition(position);
    o->transform_.setRotation(rotation);
    attachBuiltTree({o});
    return o;
}

// Writes the same form that buildObject reads, with children included recursively, so that a live
// object can be copied through the builder.
Json Runtime::saveObject(const GameObject* o, const SaveContext& ctx) const {
    Json j;
    j["name"] = o->name;
    j["tag"] = o->tag;
    j["layer"] = o->layer_;
    j["active"] = o->activeSelf_;
    Vector3 p = o->transform_.localPosition(), s = o->transform_.localScale();
    Quaternion q = o->transform_.localRotation();
    j["position"] = typeOf<Vector3>().save(&p, ctx);
    j["rotation"] = Json::array({q.x, q.y, q.z, q.w});
    j["scale"] = typeOf<Vector3>().save(&s, ctx);
    Json comps = Json::array();
    for (auto& c : o->components_) {
        // Destroyed components are left out, as are types without a name or a create function,
        // because buildComponents could not make them again.
        if (c->destroyed_ || c->type().name.empty() || !c->type().create) continue;
        Json cj = c->type().save(c.get(), ctx);
        // Set after the fields, so the type name wins over a field called "type"; buildComponents
        // skips that key when it reads the fields.
        cj["type"] = c->type().name;
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json children = Json::array();
    for (Transform* t : o->transform_.children()) children.push_back(saveObject(t->gameObject(), ctx));
    j["children"] = std::move(children);
    return j;
}

// Checks the original before reading its pose, then hands over to the overload below, so the copy
// ends up at the original's position and rotation whatever its new parent is.
GameObject* Runtime::Instantiate(GameObject* original, Transform* parent) {
    if (!isAlive(original)) return nullptr;
    return Instantiate(original, original->transform_.position(), original->transform_.rotation(), parent);
}

// Copies by saving the original to JSON and building a new tree from it, so only what saveObject
// writes is carried over. The copy is built, bound and placed before it is attached.
GameObject* Runtime::Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent) {
    if (!isAlive(original)) return nullptr;
    SaveContext sctx{original};
    Json j = saveObject(original, sctx);
    SceneBuilder b(*this);
    LoadContext ctx;
    ctx.file = "copy of " + original->path();
    GameObject* o = b.buildObject(j, nullptr, ctx, 0);
    if (!o) return nullptr;
    // Renamed only after the build, so error paths show the original's name.
    o->name = original->name + "(Clone)";
    ctx.refRoot = o;
    // References that have no root yet are searched from the copy, so a relative path leads to the
    // copy's own child and not to the original's.
    for (auto& f : ctx.fixups)
        if (!f.root) f.root = o;
    b.resolve(ctx);
    for (const std::string& e : ctx.errors) log_.error(e);
    if (parent) o->transform_.SetParent(parent, false);
    o->transform_.setPosition(position);
    o->transform_.setRotation(rotation);
    o->activeSelf_ = original->activeSelf_;
    attachBuiltTree({o});
    return o;
}

}  // namespace engine
