#pragma once
// Theme export and import from the window: a file dialog, then the file written or read on the UI
// thread and the outcome on the status line. UI thread only.

#include <QPointer>
#include <string>

namespace tovimar {

class StoryWorkspace;

// Takes the text of the current family, mode and overrides now, then asks where to save it.
void export_theme_file(StoryWorkspace& workspace);
void pick_theme_file_to_import(StoryWorkspace& workspace);

// The dialogs' answers; a workspace gone meanwhile makes them do nothing.
void theme_export_chosen(QPointer<StoryWorkspace> workspace, const std::string& path,
                         const std::string& text);
void theme_import_chosen(QPointer<StoryWorkspace> workspace, const std::string& path);

}  // namespace tovimar
