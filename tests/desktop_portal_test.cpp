#include "app/desktop_portal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The portal answers with URIs; the editor needs the folder's path.
TEST(DesktopPortal, FileUrisBecomeLocalPaths) {
    struct Case {
        const char* uri;
        const char* path;  // null: refused
    };
    const Case cases[] = {
        {"file:///home/player/Games/CaveStory", "/home/player/Games/CaveStory"},
        {"file:///home/player/Games/Cave%20Story", "/home/player/Games/Cave Story"},
        {"file:///home/player/caf%C3%A9/%e6%b4%9e%E7%AA%9F", "/home/player/caf\xC3\xA9/\xE6\xB4\x9E\xE7\xAA\x9F"},
        {"file:///percent%25sign", "/percent%sign"},
        {"file://localhost/games/cs", "/games/cs"},
        {"file:///", "/"},
        {"file://otherhost/games/cs", nullptr},
        {"https://example.org/games/cs", nullptr},
        {"/home/player/Games", nullptr},
        {"file:///a%00b", nullptr},
        {"file:///a%zzb", nullptr},
        {"file:///a%4", nullptr},
        {"file:///a%", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        char path[64] = "untouched";
        const bool decoded = pathFromFileUri(c.uri, path, sizeof path);
        EXPECT_EQ(decoded, c.path != nullptr);
        if (c.path) {
            EXPECT_EQ(std::string(path), c.path);
        }
    }
    char small[8];
    EXPECT_FALSE(pathFromFileUri("file:///1234567", small, sizeof small)) << "does not fit with its zero byte";
    EXPECT_TRUE(pathFromFileUri("file:///123456", small, sizeof small));
}

}  // namespace
