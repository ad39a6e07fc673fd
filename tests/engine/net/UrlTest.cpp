/*
 * Checks escaping and unescaping of URL text and the splitting of absolute URIs into parts,
 * comparing fixed inputs with exact results and using no network or shared state.
 */
#include <gtest/gtest.h>

#include "engine/net/Url.h"

using namespace engine;

namespace {

TEST(UrlTest, EscapeAndUnescapeRoundTrip) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Text outside ASCII is escaped byte by byte from its UTF-8 form: é is the bytes C3 A9 and
    // becomes %C3%A9.
    const Case cases[] = {
        {"abcXYZ019-._~", "abcXYZ019-._~"}, {"a b", "a+b"},
        {"a&b=c+d", "a%26b%3Dc%2Bd"},       {"/?#%", "%2F%3F%23%25"},
        {"é✓", "%C3%A9%E2%9C%93"},          {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UrlEscape(c.text), c.escaped);
        EXPECT_EQ(UrlUnescape(c.escaped), c.text);
    }
    // Broken escapes stay as they were instead of eating the next characters.
    EXPECT_EQ(UrlUnescape("100%"), "100%");
    // zz is not hexadecimal and %4 lacks its second digit, so both pass through unchanged.
    EXPECT_EQ(UrlUnescape("%zz%4"), "%zz%4");
    EXPECT_EQ(UrlUnescape("%20%2b"), " +");
}

TEST(UrlTest, ParsesAbsoluteUrisAndRefusesRelativeOnes) {
    // Only scheme and host are lowered in case; query and fragment come back without their ? and #
    // marks.
    auto u = Uri::Parse("HTTPS://Example.COM:8443/a/b.json?x=1&y=2#top");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->scheme, "https");
    EXPECT_EQ(u->host, "example.com");
    EXPECT_EQ(u->port, 8443);
    EXPECT_EQ(u->path, "/a/b.json");
    EXPECT_EQ(u->query, "x=1&y=2");
    EXPECT_EQ(u->fragment, "top");
    EXPECT_TRUE(u->IsHttp());

    auto plain = Uri::Parse("http://127.0.0.1");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->port, 80);
    EXPECT_EQ(plain->path, "/");
    // A missing port is filled in from the scheme.
    EXPECT_EQ(Uri::Parse("https://h/x")->port, 443);

    auto ftp = Uri::Parse("ftp://files.example.com/x");
    ASSERT_TRUE(ftp);
    EXPECT_EQ(ftp->scheme, "ftp");
    EXPECT_FALSE(ftp->IsHttp());

    for (const char* bad : {"", "relative/path.png", "/abs/path", "://nohost", "1http://x", "http://"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Uri::Parse(bad));
    }
}

}  // namespace
