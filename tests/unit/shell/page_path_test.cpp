// Which page paths the shell accepts from a page before making them an address.
#include <gtest/gtest.h>

#include <string>

#include "webshell/page_path.h"

namespace {

// One row of the table: the name gtest shows for the case, the path given to app_page_path, and
// whether the path must come back accepted.
struct PathCase {
  const char* name;
  std::string path;
  bool accepted;
};

class PagePathTest : public ::testing::TestWithParam<PathCase> {};

// An accepted path must come back byte for byte as given, so the check neither normalises nor
// re-encodes it; a refused one comes back empty. The path is streamed with a failed check so the
// row shows in the output.
TEST_P(PagePathTest, AcceptsOnlyAPathOfTheOwnOrigin) {
  const auto& c = GetParam();
  auto checked = webshell::app_page_path(c.path);
  EXPECT_EQ(checked.has_value(), c.accepted) << c.path;
  if (checked) EXPECT_EQ(*checked, c.path);
}

// The two length rows sit either side of kMaxPagePathBytes: a slash plus kMaxPagePathBytes - 1
// letters is exactly the limit and passes, and one letter more fails. Percent escapes pass, while
// raw non-ASCII bytes, blanks and control bytes are refused.
INSTANTIATE_TEST_SUITE_P(
    Paths, PagePathTest,
    ::testing::Values(PathCase{"Root", "/", true}, PathCase{"Page", "/settings/app", true},
                      PathCase{"QueryAndFragment", "/invoices?status=paid&page=2#top", true},
                      PathCase{"PercentEncoded", "/customers?search=Caf%C3%A9%20Noir", true},
                      PathCase{"Empty", "", false}, PathCase{"Relative", "invoices", false},
                      PathCase{"OtherHost", "//example.com/x", false},
                      PathCase{"OtherScheme", "https://example.com/", false},
                      PathCase{"JavascriptScheme", "javascript:alert(1)", false},
                      PathCase{"Backslash", "/\\example.com", false}, PathCase{"Blank", "/a b", false},
                      PathCase{"LineBreak", "/a\nb", false}, PathCase{"Nul", std::string("/a\0b", 4), false},
                      PathCase{"NonAscii", "/caf\xc3\xa9", false},
                      PathCase{"LongestAllowed", "/" + std::string(webshell::kMaxPagePathBytes - 1, 'a'), true},
                      PathCase{"TooLong", "/" + std::string(webshell::kMaxPagePathBytes, 'a'), false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
