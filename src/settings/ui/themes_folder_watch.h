#pragma once
// The themes folder beside the executable, watched while the program runs: after each change the
// kit's registry is reloaded from the folder, the built-in set registered again, and the theme
// of the current mode and the interface fonts applied again.

#include <QObject>
#include <QTimer>
#include <optional>
#include <string>

#include "platform/dir_watch.h"

namespace tovimar {

class ThemesFolderWatch : public QObject {
public:
    // Loads the folder once and starts watching it; a watch that cannot start is logged.
    ThemesFolderWatch(std::string folder, QObject* parent);

private:
    void reload();
    void poll();

    std::string folder_;
    std::optional<DirWatch> watch_;
    uint64_t seen_changes_ = 0;
    QTimer settle_;  // a burst of changes is read once, 300 ms after its first change
};

}  // namespace tovimar
