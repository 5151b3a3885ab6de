/*
 * One macro list defines the set of actions: a row gives an enumerator, a full name and a listener
 * flag, and expands into the enum, the count and, in the source file, the lookup table. Since all
 * three come from the same rows, adding an action takes one new row and they cannot fall out of
 * step. An action's numeric value is therefore its position in the list, which the lookups rely on
 * to go from action to row and back. A name becomes an action through find_action or build_action;
 * code that already holds an action asks for its name or flags directly.
 */
#pragma once
// The named commands that keys, key-map rows and the root view trigger: the `story::` actions
// and the widget kit's `dock::ToggleZoom`. An action carries no data, so it is a plain enum value:
// two actions are equal exactly when they are the same action, and a copy is a clone.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "data/json_strict.h"
#include "platform/result.h"

namespace tovimar {

// The one list of actions: X(enumerator, full name, reaches a listener).
#define TOVIMAR_ACTIONS(X)                                            \
    X(NavBack, "story::NavBack", true)                                \
    X(NavForward, "story::NavForward", true)                          \
    X(LeaveDir, "story::LeaveDir", true)                              \
    X(EnterOrOpen, "story::EnterOrOpen", true)                        \
    X(ArrowNextFile, "story::ArrowNextFile", true)                    \
    X(ArrowPrevFile, "story::ArrowPrevFile", true)                    \
    X(ShiftArrowNextFile, "story::ShiftArrowNextFile", true)          \
    X(ShiftArrowPrevFile, "story::ShiftArrowPrevFile", true)          \
    X(SelectAllFiles, "story::SelectAllFiles", true)                  \
    X(WiredSelectAll, "story::WiredSelectAll", true)                  \
    X(WiredToggleSelect, "story::WiredToggleSelect", true)            \
    X(WiredToggleVisual, "story::WiredToggleVisual", true)            \
    X(WiredRefresh, "story::WiredRefresh", true)                      \
    X(FindNextMatch, "story::FindNextMatch", true)                    \
    X(FindPrevMatch, "story::FindPrevMatch", true)                    \
    X(FindNextMatchF3, "story::FindNextMatchF3", true)                \
    X(FindPrevMatchF3, "story::FindPrevMatchF3", true)                \
    X(FocusFindNeedle, "story::FocusFindNeedle", true)                \
    X(FocusPaneFilter, "story::FocusPaneFilter", true)                \
    X(WiredFind, "story::WiredFind", true)                            \
    X(SwitchTab1, "story::SwitchTab1", true)                          \
    X(SwitchTab2, "story::SwitchTab2", true)                          \
    X(SwitchTab3, "story::SwitchTab3", true)                          \
    X(SwitchTab4, "story::SwitchTab4", true)                          \
    X(SwitchTab5, "story::SwitchTab5", true)                          \
    X(SwitchTab6, "story::SwitchTab6", true)                          \
    X(SwitchTab7, "story::SwitchTab7", true)                          \
    X(SwitchTab8, "story::SwitchTab8", true)                          \
    X(SwitchTab9, "story::SwitchTab9", true)                          \
    X(SwitchTabAlt1, "story::SwitchTabAlt1", true)                    \
    X(SwitchTabAlt2, "story::SwitchTabAlt2", true)                    \
    X(SwitchTabAlt3, "story::SwitchTabAlt3", true)                    \
    X(SwitchTabAlt4, "story::SwitchTabAlt4", true)                    \
    X(SwitchTabAlt5, "story::SwitchTabAlt5", true)                    \
    X(SwitchTabAlt6, "story::SwitchTabAlt6", true)                    \
    X(SwitchTabAlt7, "story::SwitchTabAlt7", true)                    \
    X(SwitchTabAlt8, "story::SwitchTabAlt8", true)                    \
    X(SwitchTabAlt9, "story::SwitchTabAlt9", true)                    \
    X(TabSwapNext, "story::TabSwapNext", true)                        \
    X(TabSwapPrev, "story::TabSwapPrev", true)                        \
    X(TabSwapNextChord, "story::TabSwapNextChord", true)              \
    X(TabSwapPrevChord, "story::TabSwapPrevChord", true)              \
    X(WiredNewTab, "story::WiredNewTab", true)                        \
    X(WiredNewTabChord, "story::WiredNewTabChord", true)              \
    X(WiredCloseTab, "story::WiredCloseTab", true)                    \
    X(WiredCloseTabChord, "story::WiredCloseTabChord", true)          \
    X(ToggleSpotter, "story::ToggleSpotter", true)                    \
    X(ZoxideJump, "story::ZoxideJump", true)                          \
    X(FocusFind, "story::FocusFind", true)                            \
    X(WiredSearch, "story::WiredSearch", true)                        \
    X(ToggleCommandPalette, "story::ToggleCommandPalette", true)      \
    X(ToggleHelpOverlay, "story::ToggleHelpOverlay", true)            \
    X(ToggleTasksOverlay, "story::ToggleTasksOverlay", true)          \
    X(ToggleQuickLook, "story::ToggleQuickLook", true)                \
    X(PreviewPageNext, "story::PreviewPageNext", true)                \
    X(PreviewPagePrev, "story::PreviewPagePrev", true)                \
    X(OpenSelected, "story::OpenSelected", true)                      \
    X(EscapeOverlay, "story::EscapeOverlay", true)                    \
    X(ConfirmDangerYes, "story::ConfirmDangerYes", true)              \
    X(ConfirmDangerNo, "story::ConfirmDangerNo", true)                \
    X(WiredRunShell, "story::WiredRunShell", true)                    \
    X(WiredRunShellBlock, "story::WiredRunShellBlock", true)          \
    X(CopyFullPath, "story::CopyFullPath", true)                      \
    X(CopyParentPath, "story::CopyParentPath", true)                  \
    X(CopyFileName, "story::CopyFileName", true)                      \
    X(CopyFileUrl, "story::CopyFileUrl", true)                        \
    X(CopyFiles, "story::CopyFiles", true)                            \
    X(CutFiles, "story::CutFiles", true)                              \
    X(PasteFiles, "story::PasteFiles", true)                          \
    X(RenameFile, "story::RenameFile", true)                          \
    X(DeleteFiles, "story::DeleteFiles", true)                        \
    X(PermanentDeleteFiles, "story::PermanentDeleteFiles", true)      \
    X(BulkCreatePrompt, "story::BulkCreatePrompt", true)              \
    X(RelSymlinkSelection, "story::RelSymlinkSelection", true)        \
    X(EmptyRecycleBin, "story::EmptyRecycleBin", true)                \
    X(ReloadYaziConfig, "story::ReloadYaziConfig", true)              \
    X(UndoEdit, "story::UndoEdit", true)                              \
    X(RedoEdit, "story::RedoEdit", true)                              \
    X(WiredYank, "story::WiredYank", true)                            \
    X(WiredYankCut, "story::WiredYankCut", true)                      \
    X(WiredPaste, "story::WiredPaste", true)                          \
    X(WiredRemove, "story::WiredRemove", true)                        \
    X(WiredRename, "story::WiredRename", true)                        \
    X(WiredOpen, "story::WiredOpen", true)                            \
    X(WiredCd, "story::WiredCd", true)                                \
    X(WiredSort, "story::WiredSort", true)                            \
    X(WiredToggleHidden, "story::WiredToggleHidden", true)            \
    X(WhichKeyC, "story::WhichKeyC", true)                            \
    X(WhichKeyE, "story::WhichKeyE", true)                            \
    X(WhichKeyShiftD, "story::WhichKeyShiftD", true)                  \
    X(ExtractArchive, "story::ExtractArchive", true)                  \
    X(ToggleDockToggleButton, "story::ToggleDockToggleButton", false) \
    X(AddPanel, "story::AddPanel", false)                             \
    X(DockToggleZoom, "dock::ToggleZoom", true)

// Rows are numbered from 0 in list order: NavBack is 0, NavForward is 1 and DockToggleZoom, the
// last of the 94 rows, is 93. Inserting or reordering rows renumbers those after them, so the full
// name, not the number, is the form to store or exchange. The one-byte underlying type holds 0 to
// 255, so a list grown past 256 rows would stop compiling rather than wrap.
enum class Action : uint8_t {
// Takes only the enumerator from a row and adds the comma before the next one; the comma left
// after the last row is allowed in an enum. The other two parameters must still be declared,
// because the list passes three arguments to whichever macro it is given.
#define TOVIMAR_ACTION_ENUM(id, name, listener) id,
    // The list calls the macro it is handed, so that macro has to be defined at this point. It is
    // undefined straight afterwards to keep the helper out of files that include this header.
    TOVIMAR_ACTIONS(TOVIMAR_ACTION_ENUM)
#undef TOVIMAR_ACTION_ENUM
};

// A row turns into +1 whatever its arguments, so a list of two rows would give 0 +1 +1, that is 2.
#define TOVIMAR_ACTION_COUNT(id, name, listener) +1
// The leading 0 gives the chain of +1 terms a first operand and keeps the expression valid for an
// empty list. With 94 rows the result is 94, one more than the highest action value, so it serves
// as an array size and as the exclusive bound of a loop over the actions. It is known at compile
// time, which the record table's type needs.
inline constexpr size_t action_count = 0 TOVIMAR_ACTIONS(TOVIMAR_ACTION_COUNT);
#undef TOVIMAR_ACTION_COUNT

// The full name ("story::CopyFiles", "dock::ToggleZoom").
std::string_view action_name(Action action);

// False for the actions that nothing handles (`story::ToggleDockToggleButton`,
// `story::AddPanel`); `dock::ToggleZoom` is handled by the kit's dock area.
bool has_listener(Action action);

// The kit's `dock::ToggleZoom` is not a `story::` action.
bool is_story_action(Action action);

// Exact, case-sensitive match on the full name, prefix included: "story::NavForward" gives
// Action::NavForward, while "NavForward" gives nullopt. Rows are compared from the first on, so if
// two shared a name the later one could not be reached by name. Unlike build_action it does return
// AddPanel, and an unknown name gives an empty result instead of an error.
std::optional<Action> find_action(std::string_view name);

// Builds the named action; the JSON value is ignored. Fails for unknown names and always for
// `story::AddPanel` ("story::AddPanel cannot be built from JSON").
Result<Action> build_action(std::string_view name, const Json& value);

}  // namespace tovimar
