#include "menus/Unlockingfreeroam.h"

#include "platform/core/Engine.h"
#include "platform/store/PrefsStore.h"

namespace cl {

void Unlockingfreeroam::bind(Binder<Unlockingfreeroam>& b) {
    b.field("unlock", &Unlockingfreeroam::unlock);
    b.op("UnLocking", &Unlockingfreeroam::UnLocking);
}

void Unlockingfreeroam::UnLocking() {
    // The key is bound as a parameter by the store, so any authored text is only a name.
    if (unlock.empty()) {
        engine().log().line("Unlockingfreeroam: no key to unlock on '" + gameObject().name() + "'");
        return;
    }
    engine().store().SetInt(unlock, 1);
}

} // namespace cl
