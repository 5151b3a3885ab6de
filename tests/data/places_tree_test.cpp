/*
 * Exercises the sidebar tree of groups and shortcuts: searching, removing, ungrouping, collecting,
 * colouring and storing it as JSON. The tests build small trees with shortcut and group, call a
 * function on the node list, and check either its result or the changed list. Groups own their
 * children by value, so taking or ungrouping a node edits the vectors themselves. Failed calls
 * must leave the tree as it was. The final test loads a settings file with a faulty node.
 */
#include "data/places_tree.h"

#include <gtest/gtest.h>

#include "data/app_settings.h"
#include "data/settings_test_support.h"

namespace tovimar {
namespace {

// The id doubles as the name, so tests about ids need no second label.
SidebarNode shortcut(const std::string& id, const std::string& path = "/tmp") {
    SidebarNode node;
    node.kind = SidebarNode::Kind::Shortcut;
    node.id = id;
    node.name = id;
    node.path = path;
    return node;
}

SidebarNode group(const std::string& id, SidebarNodes children = {}) {
    SidebarNode node;
    node.kind = SidebarNode::Kind::Group;
    node.id = id;
    node.name = id;
    node.children = std::move(children);
    return node;
}

// Reads one level only; children of groups are not listed, so nested levels have to be checked
// with their own call.
std::vector<std::string> ids_of(const SidebarNodes& nodes) {
    std::vector<std::string> ids;
    for (const SidebarNode& node : nodes) ids.push_back(node.id);
    return ids;
}

TEST(PlacesTree, UngroupPutsTheChildrenInTheGroupsPlace) {
    SidebarNodes nodes{shortcut("x"),
                       shortcut("y"),
                       group("g", {shortcut("a"), shortcut("b")}),
                       shortcut("z"),
                       group("empty"),
                       group("outer", {group("inner", {shortcut("c")}), shortcut("d")})};
    // The children take the group's index and keep their order: g at index 2 is replaced by a and
    // b, and z moves from 3 to 4. An empty group simply disappears.
    EXPECT_TRUE(ungroup_sidebar_group(nodes, "g"));
    EXPECT_EQ(ids_of(nodes), (std::vector<std::string>{"x", "y", "a", "b", "z", "empty", "outer"}));
    EXPECT_TRUE(ungroup_sidebar_group(nodes, "empty"));
    EXPECT_EQ(ids_of(nodes), (std::vector<std::string>{"x", "y", "a", "b", "z", "outer"}));
    EXPECT_TRUE(ungroup_sidebar_group(nodes, "inner"));
    EXPECT_EQ(ids_of(nodes.back().children), (std::vector<std::string>{"c", "d"}));

    // The id of a shortcut is refused just like an unknown one, whether the shortcut sits at the
    // top or inside a group, and the tree stays unchanged.
    const SidebarNodes before = nodes;
    EXPECT_FALSE(ungroup_sidebar_group(nodes, "a"));
    EXPECT_FALSE(ungroup_sidebar_group(nodes, "c"));
    EXPECT_FALSE(ungroup_sidebar_group(nodes, "missing"));
    EXPECT_EQ(nodes, before);
}

// Ids are unique in real trees; a twice-used id shows the order in which each walk searches.
TEST(PlacesTree, EachWalkSearchesInItsOwnOrder) {
    const SidebarNodes nodes{
        group("g1", {group("g2", {shortcut("x", "/inner"), shortcut("s")})}),
        shortcut("x", "/top"),
    };
    // Finding and locating go down into g1 before looking at the next top entry, so they meet the
    // x inside g2 first.
    EXPECT_EQ(find_sidebar_node(nodes, "x")->path, "/inner") << "depth first";
    const auto location = locate_sidebar_node(nodes, "x");
    ASSERT_TRUE(location);
    EXPECT_EQ(location->group_id, "g2");
    EXPECT_EQ(location->index, 0u);
    EXPECT_EQ(parent_group_id(nodes, "x").where, SidebarParent::Where::TopList)
        << "the top list first";
    // Taking a node changes the list, so it works on a copy. It checks a whole level before going
    // deeper and removes a single match: the top x goes, and g2 keeps both its children.
    SidebarNodes taken_from = nodes;
    EXPECT_EQ(take_sidebar_node(taken_from, "x")->path, "/top") << "level first";
    EXPECT_EQ(ids_of(taken_from), (std::vector<std::string>{"g1"}));
    EXPECT_EQ(taken_from[0].children[0].children.size(), 2u);
}

TEST(PlacesTree, FindingGroupsAndParents) {
    SidebarNodes nodes{shortcut("a"), group("g1", {shortcut("b"), group("g2", {shortcut("c")})}),
                       group("g3")};
    // The path is a list of child indexes from the top: entry 1 is g1, and its child 1 is g2.
    EXPECT_EQ(sidebar_group_path(nodes, "g2"), (std::vector<size_t>{1, 1}));
    EXPECT_EQ(sidebar_group_path(nodes, "g3"), (std::vector<size_t>{2}));
    EXPECT_EQ(sidebar_group_path(nodes, "c"), std::nullopt) << "only groups match";
    // The pointer refers to the node inside the tree, so the write below shows up in nodes.
    // Inserting or removing entries in a vector on the way to it can leave the pointer dangling.
    SidebarNode* g2 = find_sidebar_group_mut(nodes, "g2");
    ASSERT_NE(g2, nullptr);
    g2->expanded = false;
    EXPECT_FALSE(nodes[1].children[1].expanded);
    EXPECT_EQ(find_sidebar_group_mut(nodes, "a"), nullptr);

    const SidebarParent inner = parent_group_id(nodes, "c");
    EXPECT_EQ(inner.where, SidebarParent::Where::Group);
    EXPECT_EQ(inner.group_id, "g2") << "the innermost group";
    EXPECT_EQ(parent_group_id(nodes, "b").group_id, "g1");
    EXPECT_EQ(parent_group_id(nodes, "g3").where, SidebarParent::Where::TopList);
    // The three-way result keeps a node in the top list apart from an id that does not exist;
    // neither has a parent group.
    EXPECT_EQ(parent_group_id(nodes, "none").where, SidebarParent::Where::NotFound);

    const auto top = locate_sidebar_node(nodes, "g3");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->group_id, std::nullopt);
    EXPECT_EQ(top->index, 2u);
    EXPECT_EQ(locate_sidebar_node(nodes, "none"), std::nullopt);
    EXPECT_EQ(find_sidebar_node(nodes, "none"), nullptr);

    EXPECT_TRUE(sidebar_subtree_has_id(nodes[1], "c"));
    // The root of the subtree counts as part of it, so g1 contains its own id.
    EXPECT_TRUE(sidebar_subtree_has_id(nodes[1], "g1"));
    EXPECT_FALSE(sidebar_subtree_has_id(nodes[1], "a"));
    // This comes last because it removes c from g2, which the checks above still need.
    EXPECT_EQ(take_sidebar_node(nodes, "c")->id, "c");
    EXPECT_TRUE(nodes[1].children[1].children.empty());
    EXPECT_EQ(take_sidebar_node(nodes, "c"), std::nullopt);
}

TEST(PlacesTree, CountingAndCollectingShortcuts) {
    const SidebarNode tree =
        group("g", {group("h", {shortcut("a", "/a"), shortcut("b", "/b")}), shortcut("c", "/a")});
    EXPECT_EQ(count_shortcuts(tree), 3u);
    EXPECT_EQ(count_shortcuts(group("empty")), 0u);
    EXPECT_EQ(count_shortcuts(shortcut("s")), 1u);
    // The set is added to, not replaced, so "/x" stays. Groups bring no path of their own, and
    // "/a", used by two shortcuts, appears once.
    std::set<std::string> paths{"/x"};
    collect_shortcut_paths({tree, shortcut("d", "/d")}, paths);
    EXPECT_EQ(paths, (std::set<std::string>{"/a", "/b", "/d", "/x"}));
}

TEST(PlacesTree, PlaceColor) {
    struct Case {
        const char* id;
        const char* name;
        std::optional<std::string> color;
        uint32_t expected;
    };
    // A readable colour wins over the name, and an unreadable one is ignored. Next the trimmed
    // name is looked up without regard to case, and only an unknown name is coloured by a hash of
    // the id. The first four rows share one id, so their differences come from name and colour
    // alone.
    const Case cases[] = {
        {"n1", " Downloads ", std::nullopt, 0x3F8F6B},
        {"n1", "Downloads", "#abc", 0xAABBCC},
        {"n1", "DESKTOP", "not a colour", 0x3F7FBF},
        {"n1", "Projects", std::nullopt, 0x8F6FC4},
        // FNV-1a 32 of "" is 0x811C9DC5 (% 6 = 1); of "a" 0xE40C292C (% 6 = 4).
        {"", "Other", std::nullopt, 0x3F8F6B},
        {"a", "Other", std::nullopt, 0xC9A227},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(place_color(c.id, c.name, c.color), c.expected) << c.id << " " << c.name;
    }
}

TEST(PlacesTree, NewIdsAreNanosecondTimes) {
    const std::string id = new_sidebar_node_id();
    // At least ten digits must follow the 'n'. The assertion also protects the read of id[0]
    // below.
    ASSERT_GT(id.size(), 10u);
    EXPECT_EQ(id[0], 'n');
    EXPECT_EQ(id.find_first_not_of("0123456789", 1), std::string::npos);
}

TEST(PlacesTree, JsonForm) {
    SidebarNode node = group("g", {shortcut("s", "/home/u")});
    node.children[0].is_dir = true;
    node.children[0].color = "#abc";
    const Json json = json_of(node);
    // The key order and the written null for a missing colour are part of the stored form. Each
    // kind writes only its own keys: a group has no path, a shortcut no children or expanded
    // state.
    EXPECT_EQ(json.dump(),
              R"({"type":"group","id":"g","name":"g","expanded":true,"color":null,"children":[)"
              R"({"type":"shortcut","id":"s","name":"s","path":"/home/u","is_dir":true,)"
              R"("color":"#abc"}]})");
    EXPECT_EQ(*json_as<SidebarNode>(json), node);

    // The type may stand at the end and unknown keys are skipped. A missing expanded means open,
    // and missing children or colour mean none.
    const auto lenient =
        json_as<SidebarNode>(Json::parse(R"({"id":"g","name":"G","extra":1,"type":"group"})"));
    ASSERT_TRUE(lenient);
    EXPECT_TRUE(lenient->expanded);
    EXPECT_TRUE(lenient->children.empty());
    EXPECT_EQ(lenient->color, std::nullopt);
    const auto plain =
        json_as<SidebarNode>(Json::parse(R"({"type":"shortcut","id":"s","name":"S","path":"/p"})"));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->is_dir);

    // Each text breaks one rule: no type, an unknown type, a shortcut without a path, a group
    // without an id, a faulty child, a colour that is not text. One bad child makes its whole
    // parent unreadable.
    const char* bad[] = {
        R"({"id":"g","name":"G"})",
        R"({"type":"folder","id":"g","name":"G"})",
        R"({"type":"shortcut","id":"s","name":"S"})",
        R"({"type":"group","name":"G"})",
        R"({"type":"group","id":"g","name":"G","children":[{"id":"x","name":"X"}]})",
        R"({"type":"shortcut","id":"s","name":"S","path":"/p","color":3})",
    };
    for (const char* text : bad) EXPECT_FALSE(json_as<SidebarNode>(Json::parse(text))) << text;
}

class PlacesTreeFile : public testing::SettingsFolder {};

// One faulty child discards the whole file, so even the valid language falls back to its default.
// Loading must not write, so the text on disk stays as it was.
TEST_F(PlacesTreeFile, NodeWithoutTypeMakesTheSettingsFileUnreadable) {
    const std::string text =
        R"({"language": "de", "apps_tree": [{"type": "group", "id": "g", "name": "G",
            "children": [{"id": "s", "name": "S", "path": "/bin/true"}]}]})";
    write_settings(text);
    EXPECT_EQ(load_app_settings(), default_app_settings());
    EXPECT_EQ(settings_text(), text);
}

}  // namespace
}  // namespace tovimar
