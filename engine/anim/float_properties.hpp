#pragma once
/// FloatProperties: the component floats clips may animate, by (type name, property name).
///
/// A component type opts in once, usually where the game registers its types:
///     engine.shared<FloatProperties>().add<Light>("Light", "intensity",
///         [](const Light& l) { return l.intensity; }, [](Light& l, float v) { l.intensity = v; });
/// A clip curve "Light.intensity" then drives the first component registered as "Light" on the
/// bound object. Registering the same pair again replaces the accessors.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace rg {

class Component;

struct FloatAccessor {
    std::function<float(const Component&)> get;
    std::function<void(Component&, float)> set;
};

class FloatProperties {
public:
    template <class T>
    void add(std::string type_name, std::string property, std::function<float(const T&)> get,
             std::function<void(T&, float)> set) {
        FloatAccessor a;
        a.get = [get = std::move(get)](const Component& c) { return get(static_cast<const T&>(c)); };
        a.set = [set = std::move(set)](Component& c, float v) { set(static_cast<T&>(c), v); };
        accessors_[{std::move(type_name), std::move(property)}] = std::move(a);
    }
    /// The accessors of a pair, or nullptr if none was registered.
    const FloatAccessor* find(std::string_view type_name, std::string_view property) const;

private:
    std::map<std::pair<std::string, std::string>, FloatAccessor, std::less<>> accessors_;
};

}  // namespace rg
