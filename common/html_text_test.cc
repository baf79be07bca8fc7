#include "common/html_text.h"

#include <gtest/gtest.h>

namespace common {
namespace {

TEST(HtmlEscaped, EveryMarkupCharacterAsAReference) {
  EXPECT_EQ(html_escaped("<b>A&B \"Q\" 'S'</b>"),
            "&lt;b&gt;A&amp;B &quot;Q&quot; &#39;S&#39;&lt;/b&gt;");
  EXPECT_EQ(html_escaped("&amp;"), "&amp;amp;");  // a reference in the text stays text
  EXPECT_EQ(html_escaped("308 WIN \xc3\xa9"), "308 WIN \xc3\xa9");
}

}  // namespace
}  // namespace common
