/*
 * Checks the functions that read the command line, using argument lists that begin with the
 * program name. The same list can go to several readers: one looks for a request to pass on, one
 * for the chooser's options and one for the special start roles. Each reader must therefore cope
 * with words meant for the others, such as a chooser path that is not a folder to reveal.
 */
#include "app/start_args.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

using Args = std::vector<std::string>;
using Type = BusRequest::Type;

TEST(StartArgs, BusRequestScan) {
    // The first request found wins, so a folder ahead of --emit=cd gives a Reveal. A bare --emit
    // means refresh, while --reveal without a path means no request. The word after --reveal is
    // taken as it stands, even -x, and the value of a chooser option is skipped along with it.
    struct Case {
        Args args;
        std::optional<BusRequest> request;
    } cases[] = {
        {{"tovimar"}, std::nullopt},
        {{"tovimar", "--emit"}, BusRequest{Type::Emit, "refresh", ""}},
        {{"tovimar", "--emit", "cd"}, BusRequest{Type::Emit, "cd", ""}},
        {{"tovimar", "--emit", "cd", "/p"}, BusRequest{Type::Emit, "cd", "/p"}},
        {{"tovimar", "--emit=yank", "/p"}, BusRequest{Type::Emit, "yank", "/p"}},
        {{"tovimar", "--emit=yank"}, BusRequest{Type::Emit, "yank", ""}},
        {{"tovimar", "--reveal"}, std::nullopt},
        {{"tovimar", "--reveal", "-x"}, BusRequest{Type::Reveal, "", "-x"}},
        {{"tovimar", "--reveal=/a b"}, BusRequest{Type::Reveal, "", "/a b"}},
        {{"tovimar", "--verbose", "/first", "/second"}, BusRequest{Type::Reveal, "", "/first"}},
        {{"tovimar", "--chooser-file", "/c", "--chooser-cwd", "/d"}, std::nullopt},
        {{"tovimar", "--chooser-file", "/c", "/folder"}, BusRequest{Type::Reveal, "", "/folder"}},
        {{"tovimar", "--chooser-file=/c", "/folder"}, BusRequest{Type::Reveal, "", "/folder"}},
        {{"tovimar", "/folder", "--emit=cd"}, BusRequest{Type::Reveal, "", "/folder"}},
        {{"tovimar", "--Emit"}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scan_bus_request(c.args), c.request) << ::testing::PrintToString(c.args);
    }
}

TEST(StartArgs, ChooserArgs) {
    // A repeated option keeps its last value, here /b. Names must match in full, so
    // --chooser-filex is ignored, and an option at the end without a value counts as not given.
    struct Case {
        Args args;
        ChooserArgs chooser;
    } cases[] = {
        {{"tovimar"}, {}},
        {{"tovimar", "--chooser-file", "/c"}, {"/c", std::nullopt}},
        {{"tovimar", "--chooser-cwd=/d", "--chooser-file=/c"}, {"/c", "/d"}},
        {{"tovimar", "--chooser-file", "/a", "--chooser-file", "/b"}, {"/b", std::nullopt}},
        {{"tovimar", "--chooser-file"}, {}},
        {{"tovimar", "--chooser-filex", "/c"}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_chooser_args(c.args), c.chooser) << ::testing::PrintToString(c.args);
    }
    EXPECT_FALSE(parse_chooser_args({"tovimar"}).active());
    // The working folder alone is enough to make the chooser active.
    EXPECT_TRUE(parse_chooser_args({"tovimar", "--chooser-cwd", "/d"}).active());
}

TEST(StartArgs, RolesAndIndexQuery) {
    const StartRoles roles =
        scan_start_roles({"tovimar", "--uninstall", "--remove-user-data", "--finish-relocate=/old",
                          "--finish-relocate=/older", "--index-query", "x"});
    EXPECT_TRUE(roles.uninstall);
    EXPECT_TRUE(roles.remove_user_data);
    // Unlike the chooser options, the first of two values is kept here.
    EXPECT_EQ(roles.relocate_from, "/old");
    EXPECT_TRUE(roles.index_console);
    EXPECT_FALSE(roles.register_install || roles.indexer);
    EXPECT_EQ(index_query_text({"tovimar", "--index-query", "needle"}), "needle");
    // scan_start_roles reports the console role only; the text is fetched separately and is
    // missing when no word follows.
    EXPECT_EQ(index_query_text({"tovimar", "--index-query"}), std::nullopt);
    EXPECT_EQ(index_query_text({"tovimar", "--index-status"}), std::nullopt);
}

}  // namespace
}  // namespace tovimar
