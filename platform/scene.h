#pragma once
// The scene graph: objects, their transforms, tags, activation and components,
// templates and their instances, destruction and look-ups.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/math.h"

namespace zv {

class GameObject;
class Script;
class Collider2D;
class BoxCollider2D;
class CircleCollider2D;
class Collider3D;
class SpriteRenderer;
class Particles;
class AudioSource;
class RectTransform;
class UIText;
class UIImage;
class UIButton;
class ScrollView;
class ScrollBar;
class Camera;

// A checked handle to an object: it reads as empty once the object is destroyed.
class Obj {
  public:
    Obj() = default;
    GameObject* get() const;
    GameObject* operator->() const;  // aborts with a message on an empty handle
    GameObject& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Obj&) const = default;
    std::uint32_t slot() const { return slot_; }

  private:
    friend class ObjAccess;
    std::uint32_t slot_ = 0, generation_ = 0;
};

// A checked handle to a script: empty once the script's object is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* script);  // NOLINT: a script converts to a handle of itself
    T* get() const { return object_ ? script_ : nullptr; }
    T* operator->() const;
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    Obj object() const { return object_; }

  private:
    Obj object_;
    T* script_ = nullptr;
};

class Template;
using TemplateRef = std::shared_ptr<const Template>;

// A stored blueprint of an object tree: the build step fills a fresh root object
// (components, scripts, children) each time the template is instantiated.
class Template {
  public:
    using Build = std::function<void(GameObject& root)>;
    Template(std::string name, Build build) : name_(std::move(name)), build_(std::move(build)) {}
    static TemplateRef make(std::string name, Build build) {
        return std::make_shared<const Template>(std::move(name), std::move(build));
    }
    const std::string& name() const { return name_; }
    void build(GameObject& root) const { build_(root); }

  private:
    std::string name_;
    Build build_;
};

class GameObject {
  public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Obj handle() const { return self_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) {
        tag_ = std::move(tag);
        tagKey_ = tagKey(tag_);
    }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    // A number for a tag, the same for the same text (FNV-1a): queries by tag compare these
    // before they compare the texts.
    static constexpr std::uint32_t tagKey(std::string_view tag) {
        std::uint32_t key = 2166136261u;
        for (char c : tag) key = (key ^ static_cast<unsigned char>(c)) * 16777619u;
        return key;
    }

    // Activation: active in hierarchy means it and all its parents are active.
    bool activeSelf() const;
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isDestroyed() const { return destroyPending_; }
    // Objects built by a scene layout (not template instances) are traced.
    bool fromLayout() const;
    const std::string& templateName() const;

    // Hierarchy.
    Obj parent() const { return parent_; }
    void setParent(Obj parent, bool keepWorldPosition = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Obj child(int index) const;
    Obj findChild(std::string_view name) const;

    // Transform. Positions in world units, rotations as Euler angles in degrees.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Vec3 position() const { return rect_ || parent_.slot() ? placedPosition() : localPosition_; }
    void setPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localEulerAngles() const { return localRotation_.toEuler(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }
    Quat rotation() const { return parent_.slot() ? parentedRotation() : localRotation_; }
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().toEuler(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    Vec3 lossyScale() const { return parent_.slot() ? parentedScale() : localScale_; }
    // Moves along the object's own axes (its world rotation, not its scale).
    void translate(Vec3 delta) {
        if (!rect_ && !parent_.slot())  // a top-level object moves its own position
            localPosition_ = localPosition_ + localRotation_.rotate(delta);
        else
            setPosition(position() + rotation().rotate(delta));
    }
    Vec3 transformDirection(Vec3 local) const { return rotation().rotate(local); }
    Vec3 transformPoint(Vec3 local) const;

    // Scripts.
    template <class T, class... Args>
    T& addScript(Args&&... args);
    template <class T>
    T* getScript() const;
    const std::vector<std::unique_ptr<Script>>& scripts() const { return scripts_; }

    // Components; at most one of each kind. The add functions replace nothing:
    // they return the existing component when there is one.
    BoxCollider2D& addBoxCollider2D(Vec2 size, Vec2 offset = {});
    CircleCollider2D& addCircleCollider2D(float radius, Vec2 offset = {});
    Collider2D* collider2D() const { return collider2D_.get(); }
    BoxCollider2D* boxCollider2D() const;
    Collider3D& addBoxCollider3D(Vec3 size, Vec3 center = {});
    Collider3D* collider3D() const { return collider3D_.get(); }
    SpriteRenderer& addSprite();
    SpriteRenderer* sprite() const { return sprite_.get(); }
    Particles& addParticles();
    Particles* particles() const { return particles_.get(); }
    AudioSource& addAudioSource();
    AudioSource* audioSource() const { return audio_.get(); }
    Camera& addCamera();
    Camera* camera() const { return camera_.get(); }
    RectTransform& addRect();
    RectTransform* rect() const { return rect_.get(); }
    UIText& addText();
    UIText* text() const { return text_.get(); }
    UIImage& addImage();
    UIImage* image() const { return image_.get(); }
    UIButton& addButton();
    UIButton* button() const { return button_.get(); }
    ScrollView& addScrollView();
    ScrollView* scrollView() const { return scrollView_.get(); }
    ScrollBar& addScrollBar();
    ScrollBar* scrollBar() const { return scrollBar_.get(); }

  private:
    // Only the engine makes objects; its own record of each (activation, creation order) is
    // kept beside the object, out of the scripts' sight. The three facts scripts ask most
    // often are kept here so that asking costs no call; only the engine writes them.
    friend class ObjAccess;
    friend class ObjectNode;
    GameObject() = default;
    void addScriptInstance(std::unique_ptr<Script> script, bool updates);
    // The transform of an object under a parent or placed by a rectangle; a top-level
    // object's is its own, read inline.
    Vec3 placedPosition() const;
    Quat parentedRotation() const;
    Vec3 parentedScale() const;

    Obj self_;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    std::uint32_t tagKey_ = tagKey("Untagged");  // beside the flags a query by tag reads first
    std::string name_;
    std::string tag_ = "Untagged";
    Obj parent_;
    std::vector<Obj> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    std::vector<std::unique_ptr<Script>> scripts_;
    std::unique_ptr<Collider2D> collider2D_;
    std::unique_ptr<Collider3D> collider3D_;
    std::unique_ptr<SpriteRenderer> sprite_;
    std::unique_ptr<Particles> particles_;
    std::unique_ptr<AudioSource> audio_;
    std::unique_ptr<Camera> camera_;
    std::unique_ptr<RectTransform> rect_;
    std::unique_ptr<UIText> text_;
    std::unique_ptr<UIImage> image_;
    std::unique_ptr<UIButton> button_;
    std::unique_ptr<ScrollView> scrollView_;
    std::unique_ptr<ScrollBar> scrollBar_;
};

// Creates an object of the current scene, active, under `parent` when given.
Obj createObject(std::string_view name, Obj parent = {});
// Builds an instance of a template at a world position and rotation; its scripts
// exist at once and start in the next frame.
Obj instantiate(const TemplateRef& blueprint, Vec3 position, Quat rotation = {}, Obj parent = {});
// Destroys after the current frame's scripts and routines (or after `delay` s of scaled time).
void destroy(Obj object, float delay = 0);
// Keeps an object (and its children) alive across single-mode scene loads.
void dontDestroyOnLoad(Obj object);
// The first active object with this name, or empty.
Obj findObject(std::string_view name);
// Any object with this name, active or not (used by the runner and by tests).
Obj findObjectIncludingInactive(std::string_view name);
// Every active object with this tag that is not already being destroyed, in creation order.
std::vector<Obj> findObjectsWithTag(std::string_view tag);

namespace detail {
Script* findScript(const std::function<bool(Script*)>& matches);
// The answer of a look-up by class, kept while it must stay the answer: until its object is
// gone or inactive, or an object made no later than it becomes active or gains a script.
struct FoundScript {
    Obj object;
    Script* script = nullptr;
    std::uint64_t epoch = 0;
};
Script* stillFound(const FoundScript& found);
void keepFound(FoundScript& found, Script* script);
}  // namespace detail

}  // namespace zv

#include "platform/script.h"

namespace zv {

// The first active, enabled-or-not script of class T on an active object, or null. It stands
// after script.h, which asking a script's type needs whole. Every bullet asks for the HUD, so
// the answer is kept for as long as no change in the world can alter it.
template <class T>
T* findObjectOfType() {
    static detail::FoundScript found;
    if (Script* s = detail::stillFound(found)) return static_cast<T*>(s);
    Script* s = detail::findScript([](Script* s) {
        // A class with no subclasses is known by its type alone, which costs less to ask.
        if constexpr (std::is_final_v<T>)
            return typeid(*s) == typeid(T);
        else
            return dynamic_cast<T*>(s) != nullptr;
    });
    detail::keepFound(found, s);
    return static_cast<T*>(s);
}

template <class T>
Ref<T>::Ref(T* script) {
    if (script) {
        object_ = script->object();
        script_ = script;
    }
}

template <class T>
T* Ref<T>::operator->() const {
    T* s = get();
    if (!s) detail::abortOnEmpty("script handle", this, &typeid(T));
    return s;
}

// The single-instance accessor of the shared scripts: the cached instance, or, when the
// cache is empty or its object is gone (as after a scene load), the one active object
// of the class, which is then cached.
template <class T>
T* cachedInstance(Ref<T>& cache) {
    if (!cache) cache = Ref<T>(findObjectOfType<T>());
    return cache.get();
}

template <class T, class... Args>
T& GameObject::addScript(Args&&... args) {
    auto script = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *script;
    // Named through T, update is Script's own unless T or a class between declares one.
    constexpr bool updates = !std::is_same_v<decltype(&T::update), void (Script::*)()>;
    addScriptInstance(std::move(script), updates);
    return ref;
}

template <class T>
T* GameObject::getScript() const {
    for (auto& s : scripts_)
        if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
}

}  // namespace zv
