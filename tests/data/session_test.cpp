/*
 * Checks that a session survives the trip between SessionState values, JSON text and a file on
 * disk, and that malformed input gives an empty optional instead of a partial state. The read
 * tests hand small JSON texts straight to the session parser, while the layout tests parse the
 * JSON first and then pass the value to the tree reader. The file tests save one shared two-tab
 * state and compare the exact text as well as the reloaded value. Loading and saving take no path,
 * so those tests set up their temporary data folder before the first call.
 */
#include "data/session.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_data_dir.h"

namespace tovimar {
namespace {

using testing::read_text;
using testing::TempDataDir;

// A chain of splits whose leaves sit `depth` levels down (the root is level 1).
std::string nested_layout(int depth) {
    // The innermost leaf comes first, so a depth of 1 returns it unwrapped.
    std::string text = R"({"type":"leaf","id":"mid-left"})";
    for (int level = 1; level < depth; ++level) {
        // The text so far becomes the first child, so the tree deepens on that side alone: depth 3
        // gives two splits around the starting leaf. From depth 3 on the id "mid-right" repeats,
        // and since depth 8 must still read, repeated ids do not make the reader fail.
        text = R"({"type":"split","dir":"v","ratio":0.5,"first":)" + text +
               R"(,"second":{"type":"leaf","id":"mid-right"}})";
    }
    return text;
}

// The members are pasted in as raw text, so the caller supplies the commas and can build a faulty
// tab on purpose.
std::string one_tab_file(const std::string& tab_members) {
    return R"({"active_tab":1,"next_tab_id":2,"tabs":[{)" + tab_members + "}]}";
}

// Enough keys for a tab to read. There is no trailing comma, so a case that adds a member starts
// its own text with one.
constexpr const char* kTabKeys = R"("id":1,"title":"t","left_path":"/a/","right_path":"/b/")";

struct ReadCase {
    const char* name;
    std::string text;
    bool reads;
};

TEST(SessionRead, FilesReadWholeOrNotAtAll) {
    // Only the last failing case is broken JSON, with its closing brace gone; the others parse as
    // JSON but have the wrong shape. A wrong type in an optional member, such as pinned or panes,
    // rejects the whole text and does not fall back to the default.
    const ReadCase cases[] = {
        {"three root keys", R"({"active_tab":0,"next_tab_id":1,"tabs":[]})", true},
        {"bare tab", one_tab_file(kTabKeys), true},
        {"unknown keys ignored", one_tab_file(std::string(kTabKeys) + R"(,"extra":[1])"), true},
        {"no right_path", one_tab_file(R"("id":1,"title":"t","left_path":"/a/")"), false},
        {"no tabs", R"({"active_tab":0,"next_tab_id":1})", false},
        {"repeated key", R"({"active_tab":0,"active_tab":0,"next_tab_id":1,"tabs":[]})", false},
        {"negative tab id", one_tab_file(R"("id":-1,"title":"t","left_path":"","right_path":"")"),
         false},
        {"pinned as text", one_tab_file(std::string(kTabKeys) + R"(,"pinned":"yes")"), false},
        {"pane without path", one_tab_file(std::string(kTabKeys) + R"(,"panes":[{"id":"m"}])"),
         false},
        {"panes not a list", one_tab_file(std::string(kTabKeys) + R"(,"panes":{})"), false},
        {"syntax error", R"({"active_tab":0,"next_tab_id":1,"tabs":[])", false},
    };
    for (const ReadCase& c : cases) {
        EXPECT_EQ(session_from_json_text(c.text).has_value(), c.reads) << c.name;
    }
}

TEST(SessionRead, MissingOptionalValuesTakeTheirDefaults) {
    const auto bare = session_from_json_text(R"({"active_tab":0,"next_tab_id":1,"tabs":[]})");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->tabs.empty());
    EXPECT_FALSE(bare->appearance);

    // Here layout and color are null while panes, pinned and active_pane are absent; both ways of
    // leaving a value out must end in the same defaults.
    const auto state = session_from_json_text(
        one_tab_file(std::string(kTabKeys) + R"(,"layout":null,"color":null)"));
    ASSERT_TRUE(state);
    // The count is asserted because indexing an empty vector below would be undefined.
    ASSERT_EQ(state->tabs.size(), 1u);
    const SessionTab& tab = state->tabs[0];
    EXPECT_TRUE(tab.panes.empty());
    EXPECT_FALSE(tab.pinned);
    EXPECT_FALSE(tab.color);
    EXPECT_FALSE(tab.layout);
    EXPECT_FALSE(tab.active_pane);
}

struct LayoutCase {
    const char* name;
    std::string text;
    bool reads;
};

TEST(SessionLayout, TreesReadOnlyInTheirExactForm) {
    // The root counts as level 1, so eight levels are accepted and nine are refused. The direction
    // is case sensitive, and a ratio given as text is not converted to a number.
    const LayoutCase cases[] = {
        {"leaf", R"({"type":"leaf","id":"mid-left"})", true},
        {"capital dir", R"({"type":"split","dir":"H","ratio":0.5,"first":{"type":"leaf","id":"a"},
            "second":{"type":"leaf","id":"b"}})",
         false},
        {"text ratio", R"({"type":"split","dir":"h","ratio":"0.5","first":{"type":"leaf","id":"a"},
            "second":{"type":"leaf","id":"b"}})",
         false},
        {"missing second", R"({"type":"split","dir":"h","ratio":0.5,
            "first":{"type":"leaf","id":"a"}})",
         false},
        {"leaf without id", R"({"type":"leaf"})", false},
        {"numeric id", R"({"type":"leaf","id":3})", false},
        {"other type", R"({"type":"tabs","id":"a"})", false},
        {"not an object", R"(["leaf"])", false},
        {"depth 8", nested_layout(8), true},
        {"depth 9", nested_layout(9), false},
    };
    for (const LayoutCase& c : cases) {
        // Parsing is asserted separately, so a refusal in the next check comes from the tree
        // reader and not from a syntax error in the case.
        const Result<Json> json = parse_json_strict(c.text);
        ASSERT_TRUE(json) << c.name;
        EXPECT_EQ(pane_layout_from_json(*json).has_value(), c.reads) << c.name;
    }
}

TEST(SessionLayout, RatioIsWidenedWhenWrittenAndKeptUnclampedWhenRead) {
    // 0.6 has no exact float form, so widening it to double shows the digits 0.6000000238418579,
    // while 0.5 is exact and prints unchanged.
    const PaneNode tree = PaneNode::split(
        SplitDir::h, 0.6f, PaneNode::leaf("mid-left"),
        PaneNode::split(SplitDir::v, 0.5f, PaneNode::leaf("mid-3"), PaneNode::leaf("mid-right")));
    const Json json = layout_tree_to_json(tree);
    EXPECT_EQ(json.dump(),
              R"({"type":"split","dir":"h","ratio":0.6000000238418579,)"
              R"("first":{"type":"leaf","id":"mid-left"},"second":{"type":"split","dir":"v",)"
              R"("ratio":0.5,"first":{"type":"leaf","id":"mid-3"},)"
              R"("second":{"type":"leaf","id":"mid-right"}}})");
    // Narrowing the long ratio back to float gives 0.6f again, so the trees compare equal; an
    // empty result would fail here too.
    EXPECT_EQ(pane_layout_from_json(json), tree);

    // A ratio of 2.0 comes back as it stands, so code that uses a tree it has read cannot assume
    // that the ratio lies between 0 and 1.
    const auto wide = pane_layout_from_json(*parse_json_strict(
        R"({"type":"split","dir":"v","ratio":2.0,"first":{"type":"leaf","id":"a"},
            "second":{"type":"leaf","id":"b"}})"));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->as_split()->ratio, 2.0f);
    EXPECT_EQ(wide->as_split()->dir, SplitDir::v);
}

SessionState two_tab_state() {
    SessionState state;
    state.active_tab = 2;
    state.next_tab_id = 3;
    state.appearance = "dark";
    // This tab leaves color, panes, layout and active_pane unset, and the expected text has no
    // keys for them; pinned is still written as false.
    SessionTab first;
    first.id = 1;
    first.title = "tab1";
    first.left_path = "/home/u/";
    first.right_path = "/tmp/";
    SessionTab second;
    second.id = 2;
    second.title = "work";
    second.pinned = true;
    second.color = "#ff8800";
    second.left_path = "/a/";
    second.right_path = "sftp://me@host/b/";
    second.panes = {{"mid-left", "/a/"}, {"mid-right", "sftp://me@host/b/"}};
    // The session holds the layout as JSON and not as a tree, hence the conversion. The leaf ids
    // match the pane ids above.
    second.layout = layout_tree_to_json(PaneNode::split(
        SplitDir::h, 0.6f, PaneNode::leaf("mid-left"), PaneNode::leaf("mid-right")));
    second.active_pane = "mid-right";
    state.tabs = {first, second};
    return state;
}

// The comparison is byte for byte: two-space indents, this key order and no newline at the end. A
// change in how the session is written has to be repeated here.
constexpr const char* kTwoTabText = R"({
  "active_tab": 2,
  "next_tab_id": 3,
  "tabs": [
    {
      "id": 1,
      "title": "tab1",
      "pinned": false,
      "left_path": "/home/u/",
      "right_path": "/tmp/"
    },
    {
      "id": 2,
      "title": "work",
      "pinned": true,
      "left_path": "/a/",
      "right_path": "sftp://me@host/b/",
      "color": "#ff8800",
      "panes": [
        {
          "id": "mid-left",
          "path": "/a/"
        },
        {
          "id": "mid-right",
          "path": "sftp://me@host/b/"
        }
      ],
      "layout": {
        "type": "split",
        "dir": "h",
        "ratio": 0.6000000238418579,
        "first": {
          "type": "leaf",
          "id": "mid-left"
        },
        "second": {
          "type": "leaf",
          "id": "mid-right"
        }
      },
      "active_pane": "mid-right"
    }
  ],
  "appearance": "dark"
})";

TEST(SessionFile, TwoTabsAreWrittenInKeyOrderAndReadBackEqual) {
    TempDataDir data;
    // With no file yet, loading gives an empty optional.
    EXPECT_FALSE(load_session());
    const SessionState state = two_tab_state();
    ASSERT_TRUE(save_session(state));  // Data does not exist yet
    const std::string text = read_text(data / "session.json");
    EXPECT_EQ(text, kTwoTabText);
    // Unset values are left out and never written as null, even though the reader accepts null for
    // layout and color.
    EXPECT_EQ(text.find("null"), std::string::npos);

    const auto loaded = load_session();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, state);
    EXPECT_EQ(pane_layout_from_json(*loaded->tabs[1].layout),
              pane_layout_from_json(*state.tabs[1].layout));
}

TEST(SessionFile, BrokenFileIsKeptOnceBeforeTheNextSave) {
    TempDataDir data;
    // The text stops after a comma, so it cannot be parsed.
    data.write("session.json", "{\"active_tab\": 1,");
    EXPECT_FALSE(load_session());
    ASSERT_TRUE(save_session(two_tab_state()));
    // The second save finds a readable file and must not set another copy aside; one copy per save
    // would leave two entries below.
    ASSERT_TRUE(save_session(two_tab_state()));

    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(data.data())) {
        const std::string name = entry.path().filename().string();
        // Only the start of the name is checked, which leaves the ending free.
        if (name.starts_with("session.json.unreadable-")) kept.push_back(entry.path().string());
    }
    ASSERT_EQ(kept.size(), 1u);
    // The copy must hold the broken text unchanged, so nothing the user had is lost.
    EXPECT_EQ(read_text(kept[0]), "{\"active_tab\": 1,");
    EXPECT_EQ(load_session(), two_tab_state());
}

}  // namespace
}  // namespace tovimar
