#pragma once
// The channel list's edits and the decisions on them, over one set of
// limits (image/channel_list_limits.h): the Channel List box, the table, a
// paste and an import ask here and only show the answer, so the same attempt
// gets the same decision and the same words at every entry point.
//
//   ChannelListEdit list(document);
//   if (auto problem = list.rules().problemPlacing(row, 1000)) show(problem->text);
//   else list.replace(row, 1000);
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "plan/plan_rows.h"

namespace qzt {

struct Configuration;
class ConfigurationModel;

// The decisions alone, over a configuration as it stands.
class ChannelListRules {
public:
    explicit ChannelListRules(const Configuration& configuration);

    // Channels not listed yet that the list still takes.
    int room() const;
    // The channel numbers the list holds (unreadable entries left out).
    std::set<int> listedNumbers() const;
    // For rows mapped onto this list (a paste): a listed channel's row sets
    // its tone and takes none of the room.
    RowMappingOptions rowMapping(bool nearest) const;

    // Entry `row` taking `channel`, a new entry when row is the list's size:
    // no channel number, another entry has it, or a new entry finds the list full.
    std::optional<RowProblem> problemPlacing(int row, int channel) const;
    // Whether the entries at positions can all move one step (-1 towards
    // the top, +1 towards the end): none is at the end they move towards.
    bool canMove(std::vector<int> positions, int step) const;

private:
    const Configuration& configuration_;
};

class ChannelListEdit {
public:
    explicit ChannelListEdit(ConfigurationModel& model);
    ChannelListRules rules() const;

    // A new entry at position 0..size; false, changing nothing, on a problem.
    bool insert(int position, int channel);
    // Entry `row` takes `channel`: one deletion and one insertion, which the
    // caller makes one undo step; false, changing nothing, on a problem.
    bool replace(int row, int channel);
    // Moves the entries one step, keeping their order; false, changing
    // nothing, when they cannot.
    bool move(std::vector<int> positions, int step);
    // The main window's Channel List box: the entry as typed, a channel
    // that is listed already included; false, changing nothing, when the
    // list is full (the caller stays silent).
    bool append(const std::string& number);

private:
    ConfigurationModel& model_;
};

}  // namespace qzt
