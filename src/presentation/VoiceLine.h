#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

class Text;

// Ties a spoken clip to the words on screen: the AudioSource on this object speaks the text of
// `text`. tools/make_voice reads these links from the scene files and makes the clips from the
// same words, so what is shown and what is said cannot drift apart. A line whose source has no
// clip is named in the log when it starts.
class VoiceLine : public Component {
public:
    Ref<Text> text;

    static void bind(Binder<VoiceLine>& b);

    void Start() override;
};

} // namespace cl
