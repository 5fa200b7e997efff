// The click-to-chat address: the text survives the trip through the URL unchanged.
#include "platform/click_to_chat.h"

#include <gtest/gtest.h>

#include <string>

TEST(ClickToChat, TheTextIsPercentEncodedAsUtf8) {
  struct Case {
    std::string text, url;
  };
  const Case cases[] = {
      {"", "https://wa.me/?text="},
      {"Az09-._~", "https://wa.me/?text=Az09-._~"},
      // What would end the query or change its meaning, the line feeds and the spaces.
      {"a b&c=d+e#f?g/h%\n", "https://wa.me/?text=a%20b%26c%3Dd%2Be%23f%3Fg%2Fh%25%0A"},
      {"Сөз!!!", "https://wa.me/?text=%D0%A1%D3%A9%D0%B7%21%21%21"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(platform::clickToChatUrl(c.text), c.url);
  }
}
