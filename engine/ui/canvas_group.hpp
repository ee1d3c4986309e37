#pragma once
/// CanvasGroup: fades, locks or hides from the pointer a whole widget subtree at once.
///
/// Groups multiply down the hierarchy: a widget's alpha is the product of the alphas of every
/// group on it and above it; it is interactable only if every such group is, and it catches
/// the pointer only if every such group blocks raycasts and is interactable. A widget that
/// does not catch the pointer lets presses through to whatever lies beneath it.

#include "engine/object/component.hpp"

namespace rg {

template <class T>
class TypeBuilder;

class CanvasGroup : public Component {
public:
    /// [Limit: 0 to 1; values outside are clamped when combined].
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks_raycasts = true;

    static void describe(TypeBuilder<CanvasGroup>& t);
};

/// The combined effect of the groups on `object` and its ancestors.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks_raycasts = true;
};
GroupState group_state_of(const GameObject& object);

}  // namespace rg
