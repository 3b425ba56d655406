#pragma once

#include <QtGlobal>
#include <functional>

class Scheduler;

// Handle of an input form in the editor. Validation code asks for a form by its key; the editor
// mounts the form under the key while it is shown.
using FormKey = quint64;

namespace FormValidation {

FormKey newKey();

// The editor mounts a form's validate call under its key and unmounts it when the form goes away.
void mount(FormKey key, std::function<void()> validate);
void unmount(FormKey key);
bool isMounted(FormKey key);

// Validates the form of `key` once it is mounted: up to 20 looks, 100 ms apart, then gives up
// silently. Returns at once (the editor selects the failing block before it builds its panel).
void validateLater(FormKey key, Scheduler& scheduler);

}  // namespace FormValidation
