/*
 * Wraps a BrowserCommand as a GAction tied to one window. Whether it is enabled is worked out on
 * each request, by calling the command's appliesNow with the window; activation asks once more and
 * only then calls run. The action owns its command but holds the window weakly: with the window
 * gone it reads as disabled and activating it does nothing. It takes no parameter and has no
 * state, so the entries for those give null.
 */
#include "platform/ui/CommandAction.h"

#include "platform/foundation/GObjectPtr.h"

#include <gtk/gtk.h>

namespace {

struct QuorviCommandAction {
    GObject parent;
    // Weak because the window's action map holds the action: a strong reference back would keep
    // both alive for good.
    GWeakRef window;
    // Owned, and a plain pointer because GObject allocates this struct without running C++
    // constructors. Null from init until NewCommandAction fills it in.
    platform::ui::detail::BrowserCommand* command;
};

struct QuorviCommandActionClass {
    GObjectClass parent;
};

// Numbered from 1, as GObject reserves property id 0.
enum { PropName = 1, PropParameterType, PropEnabled, PropStateType, PropState };

// Declared ahead because the type macro below refers to it.
void quorvi_command_action_action_init(GActionInterface* action);

G_DEFINE_TYPE_WITH_CODE(QuorviCommandAction, quorvi_command_action, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(G_TYPE_ACTION, quorvi_command_action_action_init))

QuorviCommandAction* Of(GAction* action)
{
    return G_TYPE_CHECK_INSTANCE_CAST(action, quorvi_command_action_get_type(), QuorviCommandAction);
}

// Held while the command runs: pressing a control may close a window.
platform::foundation::GObjectPtr<GtkWindow> WindowOf(QuorviCommandAction* self)
{
    // g_weak_ref_get gives a new strong reference, or null once the window is gone; Adopt takes
    // that reference over, so it is dropped when the caller's pointer goes out of scope.
    return platform::foundation::GObjectPtr<GtkWindow>::Adopt(static_cast<GtkWindow*>(g_weak_ref_get(&self->window)));
}

bool AppliesNow(QuorviCommandAction* self)
{
    auto window = WindowOf(self);
    return window && self->command->appliesNow(window.get());
}

void quorvi_command_action_init(QuorviCommandAction* self)
{
    g_weak_ref_init(&self->window, nullptr);
    self->command = nullptr;
}

void Finalize(GObject* object)
{
    auto* self = reinterpret_cast<QuorviCommandAction*>(object);
    g_weak_ref_clear(&self->window);
    delete self->command;
    G_OBJECT_CLASS(quorvi_command_action_parent_class)->finalize(object);
}

void GetProperty(GObject* object, guint property, GValue* value, GParamSpec* spec)
{
    auto* self = reinterpret_cast<QuorviCommandAction*>(object);
    switch (property) {
    case PropName:
        g_value_set_string(value, self->command->name.c_str());
        break;
    case PropEnabled:
        g_value_set_boolean(value, AppliesNow(self));
        break;
    case PropParameterType:
    case PropStateType:
        // A null type is how GAction says "no parameter" and "stateless".
        g_value_set_boxed(value, nullptr);
        break;
    case PropState:
        g_value_set_variant(value, nullptr);
        break;
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, property, spec);
    }
}

void quorvi_command_action_class_init(QuorviCommandActionClass* type)
{
    GObjectClass* object = G_OBJECT_CLASS(type);
    object->finalize = Finalize;
    object->get_property = GetProperty;
    // The GAction interface declares these five properties, and a class implementing it has to
    // provide each of them.
    g_object_class_override_property(object, PropName, "name");
    g_object_class_override_property(object, PropParameterType, "parameter-type");
    g_object_class_override_property(object, PropEnabled, "enabled");
    g_object_class_override_property(object, PropStateType, "state-type");
    g_object_class_override_property(object, PropState, "state");
}

void quorvi_command_action_action_init(GActionInterface* action)
{
    action->get_name = [](GAction* self) -> char const* { return Of(self)->command->name.c_str(); };
    action->get_parameter_type = [](GAction*) -> GVariantType const* { return nullptr; };
    action->get_state_type = [](GAction*) -> GVariantType const* { return nullptr; };
    action->get_state_hint = [](GAction*) -> GVariant* { return nullptr; };
    action->get_enabled = [](GAction* self) -> gboolean { return AppliesNow(Of(self)); };
    action->get_state = [](GAction*) -> GVariant* { return nullptr; };
    action->change_state = [](GAction*, GVariant*) {};
    // Asked again: an activation from elsewhere (the session bus, which the
    // window's actions are published on) may come when it does not apply.
    action->activate = [](GAction* action, GVariant*) {
        QuorviCommandAction* self = Of(action);
        auto window = WindowOf(self);
        if (window && self->command->appliesNow(window.get()))
            self->command->run(window.get());
    };
}

} // namespace

namespace platform::ui::detail {

// The caller receives the new action's one reference and must release it. Window and command are
// set after g_object_new, so the action can be asked nothing until this returns.
GAction* NewCommandAction(GtkWindow* window, BrowserCommand command)
{
    auto* action = static_cast<QuorviCommandAction*>(g_object_new(quorvi_command_action_get_type(), nullptr));
    g_weak_ref_set(&action->window, window);
    action->command = new BrowserCommand(std::move(command));
    return G_ACTION(action);
}

} // namespace platform::ui::detail
