/*
 * Checks two helpers: the OpenFile call that asks the desktop portal for a folder chooser, and the
 * conversion of the portal's file URIs into local paths. optionsOf reads a built call back into a
 * map of option names to text, and the first test compares that whole map, so any extra or missing
 * option fails. The second test runs pathFromFileUri over accepted and refused URIs into a fixed
 * buffer, and checks that a result only fits when the buffer also has room for its zero byte.
 */
#include "app/desktop_portal.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The options of an OpenFile call, each read back as text: strings as they
// are, booleans as "true"/"false", byte arrays byte by byte (a zero as "\0").
std::map<std::string, std::string> optionsOf(DBusMessage* call) {
    std::map<std::string, std::string> found;
    DBusMessageIter arguments, options, entry, variant;
    // dbus_message_iter_init is false for a message without arguments; EXPECT only records that
    // and the walk goes on.
    EXPECT_TRUE(dbus_message_iter_init(call, &arguments));
    // The options dictionary is the third argument, so the first two are stepped over.
    dbus_message_iter_next(&arguments);  // parent window
    dbus_message_iter_next(&arguments);  // title
    EXPECT_EQ(dbus_message_iter_get_arg_type(&arguments), DBUS_TYPE_ARRAY);
    // The array ends when the iterator reaches something other than a dict entry, which is
    // DBUS_TYPE_INVALID past the last one.
    for (dbus_message_iter_recurse(&arguments, &options);
         dbus_message_iter_get_arg_type(&options) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&options)) {
        dbus_message_iter_recurse(&options, &entry);
        const char* key = nullptr;
        // The key points into the message's own memory, and found[key] copies it before the
        // message is freed.
        dbus_message_iter_get_basic(&entry, &key);
        dbus_message_iter_next(&entry);
        // Each value is wrapped in a variant, so the reader descends once more to reach its real
        // type.
        dbus_message_iter_recurse(&entry, &variant);
        std::string value;
        const int type = dbus_message_iter_get_arg_type(&variant);
        if (type == DBUS_TYPE_STRING) {
            const char* text = nullptr;
            dbus_message_iter_get_basic(&variant, &text);
            value = text;
        } else if (type == DBUS_TYPE_BOOLEAN) {
            dbus_bool_t yes = FALSE;
            dbus_message_iter_get_basic(&variant, &yes);
            value = yes ? "true" : "false";
        } else if (type == DBUS_TYPE_ARRAY) {
            DBusMessageIter bytes;
            dbus_message_iter_recurse(&variant, &bytes);
            const unsigned char* data = nullptr;
            int count = 0;
            EXPECT_EQ(dbus_message_iter_get_arg_type(&bytes), DBUS_TYPE_BYTE) << key;
            // The fixed-array call hands back a pointer and element count into the message without
            // copying.
            dbus_message_iter_get_fixed_array(&bytes, &data, &count);
            // The length is given explicitly so a closing zero byte survives: a 23-character path
            // arrives as 24 bytes.
            value.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(count));
        }
        // A type not read above is stored as an empty string, and a repeated key keeps its last
        // value.
        found[key] = value;
    }
    return found;
}

// The chooser opens in the folder asked for, given as the portal takes a
// path: its bytes and a closing zero byte. With none, it is not named.
TEST(DesktopPortal, TheFolderCallNamesTheFolderToStartIn) {
    DBusMessage* call = openFolderCall("Choose", "token7", "/home/player/Cave Story");
    ASSERT_NE(call, nullptr);
    EXPECT_STREQ(dbus_message_get_member(call), "OpenFile");
    // The std::string length constructor keeps the trailing zero, which a plain literal converted
    // to std::string would drop.
    const std::map<std::string, std::string> expected = {
        {"handle_token", "token7"},
        {"directory", "true"},
        {"modal", "true"},
        {"current_folder", std::string("/home/player/Cave Story\0", 24)},
    };
    EXPECT_EQ(optionsOf(call), expected);
    // The test owns the returned message and must release it.
    dbus_message_unref(call);

    // An empty folder leaves the option out altogether rather than sending an empty path.
    call = openFolderCall("Choose", "token7", "");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(optionsOf(call).count("current_folder"), 0u);
    dbus_message_unref(call);
}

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
        // The buffer is prefilled, so a decode that reports success without writing would fail the
        // comparison.
        char path[64] = "untouched";
        const bool decoded = pathFromFileUri(c.uri, path, sizeof path);
        // Success must match exactly the cases with an expected path; a refused URI's buffer
        // content is not checked.
        EXPECT_EQ(decoded, c.path != nullptr);
        if (c.path) {
            EXPECT_EQ(std::string(path), c.path);
        }
    }
    char small[8];
    // "/1234567" is 8 characters and needs 9 bytes with its zero; "/123456" needs exactly 8.
    EXPECT_FALSE(pathFromFileUri("file:///1234567", small, sizeof small)) << "does not fit with its zero byte";
    EXPECT_TRUE(pathFromFileUri("file:///123456", small, sizeof small));
}

}  // namespace
