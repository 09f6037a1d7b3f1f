/*
 * Requests one screen capture when the C key goes down; holding the key asks for no more.
 */
#include "props/screns.h"

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/render/ScreenCapture.h"

namespace cl {

void screns::Update() {
    if (engine().input().GetKeyDown("C")) ScreenCapture::of(engine()).request(4);
}

} // namespace cl
