#pragma once
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Engine.h"
#include "platform/object/Template.h"

namespace content {

// Fills the shelves of kept templates (Template::Keep) as the scene starts, so that the first
// burst or pickup of a run is not built in the middle of play.
class KeptStock : public engine::Component {
public:
    struct Entry {
        engine::Template tmpl;
        int copies = 1;
        // The random source is put back after building, for a copy that draws as it is
        // enabled (the power-up its speed): the run then draws exactly what it would have
        // drawn building its copies in play.
        bool keepRandom = false;
    };
    std::vector<Entry> entries;

    void Start() override {
        for (const Entry& e : entries) {
            const engine::Random before = engine().random();
            engine().Stock(e.tmpl, e.copies);
            if (e.keepRandom) engine().random() = before;
        }
    }
};

}  // namespace content
