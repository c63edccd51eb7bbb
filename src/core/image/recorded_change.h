#pragma once
// One change of the configuration as the undo history keeps it: what it
// changed, before and after, and no more (a tone edit holds two codes, not
// two configurations). Taken from the change notice, which carries what was
// before, and replayed through the model's own operations, so the views
// follow an undo as they follow the edit.
//
//   model.setTone(5, 7);                        // told as change
//   RecordedChange r = recordChange(change, model.configuration());
//   replayChange(model, r, /*undo=*/true);      // tone 5 back to what it was
#include <cstddef>
#include <memory>
#include <string>

#include "image/configuration_model.h"

namespace qzt {

struct RecordedChange {
    ConfigurationChange::Kind kind = ConfigurationChange::Kind::Whole;
    Field field = Field::Model;
    int index = -1;
    // A setting's text or "YES"/"NO", a preset, the channel entry added or deleted.
    std::string before;
    std::string after;
    // A tone's code, the radio type or the band index.
    int numberBefore = 0;
    int numberAfter = 0;
    // A whole replacement only.
    std::shared_ptr<const Configuration> wholeBefore;
    std::shared_ptr<const Configuration> wholeAfter;
};

// The change the model has just told, with now the configuration after it.
RecordedChange recordChange(const ConfigurationChange& change, const Configuration& now);

// Puts the change back (undo) or makes it again.
void replayChange(ConfigurationModel& model, const RecordedChange& change, bool undo);

// Typing that ends where it began.
bool changesNothing(const RecordedChange& change);

// The memory the record holds, its own and what it points to.
std::size_t heldBytes(const RecordedChange& change);

}  // namespace qzt
