#include "app/desktop_portal.h"

#include <dbus/dbus.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char PortalService[] = "org.freedesktop.portal.Desktop";
const char PortalPath[] = "/org/freedesktop/portal/desktop";
const char ChooserInterface[] = "org.freedesktop.portal.FileChooser";
const char RequestInterface[] = "org.freedesktop.portal.Request";
// The bus may have to start the portal and its back-end for the call.
constexpr int CallTimeoutMs = 30000;
// What the portal's Response signal says: 0 chosen; 1 cancelled; 2 ended in
// another way, which is what the GTK back-end answers to Escape.
constexpr dbus_uint32_t ResponseChosen = 0;

// libdbus objects, released when they go out of scope.
struct BusError {
    DBusError error;
    BusError() { dbus_error_init(&error); }
    ~BusError() { dbus_error_free(&error); }
};
struct PrivateConnection {
    DBusConnection* bus;
    ~PrivateConnection() {
        if (!bus) return;
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
    }
};
struct MessageRef {
    DBusMessage* message;
    ~MessageRef() {
        if (message) dbus_message_unref(message);
    }
};

const char BusAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// A path that can never be a socket: connecting fails at once.
const char NoBusAddress[] = "unix:path=/dev/null/no-session-bus";

// The session bus the environment names. An address that would make libdbus
// launch a bus ("autolaunch:", alone or as an alternative) counts as none.
const char* sessionBusAddress() {
    const char* address = std::getenv(BusAddressVariable);
    if (!address || !*address || std::strcmp(address, NoBusAddress) == 0 || std::strstr(address, "autolaunch:"))
        return nullptr;
    return address;
}

// One "key": <value> entry of the options dictionary.
bool appendOption(DBusMessageIter& options, const char* key, int type, const void* value) {
    const char signature[2] = {static_cast<char>(type), '\0'};
    DBusMessageIter entry, variant;
    return dbus_message_iter_open_container(&options, DBUS_TYPE_DICT_ENTRY, nullptr, &entry) &&
           dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key) &&
           dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, signature, &variant) &&
           dbus_message_iter_append_basic(&variant, type, value) &&
           dbus_message_iter_close_container(&entry, &variant) && dbus_message_iter_close_container(&options, &entry);
}

// A path option: an array of bytes ending with a zero byte.
bool appendPathOption(DBusMessageIter& options, const char* key, const char* path) {
    DBusMessageIter entry, variant, bytes;
    const int count = static_cast<int>(std::strlen(path)) + 1;
    return dbus_message_iter_open_container(&options, DBUS_TYPE_DICT_ENTRY, nullptr, &entry) &&
           dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key) &&
           dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "ay", &variant) &&
           dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "y", &bytes) &&
           dbus_message_iter_append_fixed_array(&bytes, DBUS_TYPE_BYTE, &path, count) &&
           dbus_message_iter_close_container(&variant, &bytes) && dbus_message_iter_close_container(&entry, &variant) &&
           dbus_message_iter_close_container(&options, &entry);
}

}  // namespace

// OpenFile(parent_window, title, options): no parent window yet, a folder,
// and a token of our own so that the request's path is known before the call.
DBusMessage* openFolderCall(const char* title, const char* token, const char* startFolder) {
    DBusMessage* call = dbus_message_new_method_call(PortalService, PortalPath, ChooserInterface, "OpenFile");
    if (!call) return nullptr;
    const char* parentWindow = "";
    const dbus_bool_t yes = TRUE;
    DBusMessageIter arguments, options;
    dbus_message_iter_init_append(call, &arguments);
    const bool built = dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &parentWindow) &&
                       dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &title) &&
                       dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "{sv}", &options) &&
                       appendOption(options, "handle_token", DBUS_TYPE_STRING, &token) &&
                       appendOption(options, "directory", DBUS_TYPE_BOOLEAN, &yes) &&
                       appendOption(options, "modal", DBUS_TYPE_BOOLEAN, &yes) &&
                       (!startFolder[0] || appendPathOption(options, "current_folder", startFolder)) &&
                       dbus_message_iter_close_container(&arguments, &options);
    if (!built) {
        dbus_message_unref(call);
        return nullptr;
    }
    return call;
}

namespace {

// The first of the "uris" in the Response's results.
bool firstChosenPath(DBusMessageIter& results, char* folder, std::size_t capacity) {
    if (dbus_message_iter_get_arg_type(&results) != DBUS_TYPE_ARRAY) return false;
    DBusMessageIter entry;
    for (dbus_message_iter_recurse(&results, &entry); dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_DICT_ENTRY;
         dbus_message_iter_next(&entry)) {
        DBusMessageIter field, variant, uris;
        dbus_message_iter_recurse(&entry, &field);
        const char* key = nullptr;
        if (dbus_message_iter_get_arg_type(&field) != DBUS_TYPE_STRING) continue;
        dbus_message_iter_get_basic(&field, &key);
        if (std::strcmp(key, "uris") != 0 || !dbus_message_iter_next(&field)) continue;
        dbus_message_iter_recurse(&field, &variant);
        if (dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_ARRAY) return false;
        dbus_message_iter_recurse(&variant, &uris);
        if (dbus_message_iter_get_arg_type(&uris) != DBUS_TYPE_STRING) return false;
        const char* uri = nullptr;
        dbus_message_iter_get_basic(&uris, &uri);
        return pathFromFileUri(uri, folder, capacity);
    }
    return false;
}

ChooserAnswer readResponse(DBusMessage* signal, char* folder, std::size_t capacity) {
    DBusMessageIter arguments;
    dbus_uint32_t response = 0;
    if (!dbus_message_iter_init(signal, &arguments) || dbus_message_iter_get_arg_type(&arguments) != DBUS_TYPE_UINT32)
        return NoChooserShown;
    dbus_message_iter_get_basic(&arguments, &response);
    if (response != ResponseChosen) return ChoiceCancelled;
    if (!dbus_message_iter_next(&arguments)) return NoChooserShown;
    return firstChosenPath(arguments, folder, capacity) ? FolderChosen : NoChooserShown;
}

// The portal leaving the bus while its dialog is open (it crashed, say).
bool portalLeft(DBusMessage* signal) {
    if (!dbus_message_is_signal(signal, DBUS_INTERFACE_DBUS, "NameOwnerChanged")) return false;
    const char *name = nullptr, *oldOwner = nullptr, *newOwner = nullptr;
    return dbus_message_get_args(signal, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &oldOwner,
                                 DBUS_TYPE_STRING, &newOwner, DBUS_TYPE_INVALID) &&
           std::strcmp(name, PortalService) == 0 && newOwner[0] == '\0';
}

// Waits, as long as the player takes, for the request's Response.
ChooserAnswer awaitResponse(DBusConnection* bus, const char* request, char* folder, std::size_t capacity) {
    while (dbus_connection_read_write(bus, -1)) {
        while (DBusMessage* received = dbus_connection_pop_message(bus)) {
            const MessageRef message{received};
            if (portalLeft(received)) return NoChooserShown;
            if (dbus_message_is_signal(received, RequestInterface, "Response") &&
                dbus_message_has_path(received, request))
                return readResponse(received, folder, capacity);
        }
    }
    return NoChooserShown;  // the bus went away
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void keepSessionBusUnlaunched() {
    const char* address = std::getenv(BusAddressVariable);
    if (!address || !*address) setenv(BusAddressVariable, NoBusAddress, 1);
}

ChooserAnswer askPortalForFolder(const char* title, const char* startFolder, char* folder, std::size_t capacity) {
    const char* address = sessionBusAddress();
    if (!address) return NoChooserShown;
    BusError error;
    // A private connection of our own: libdbus's shared one would end the
    // process when the bus goes away.
    const PrivateConnection connection{dbus_connection_open_private(address, &error.error)};
    if (!connection.bus || !dbus_bus_register(connection.bus, &error.error)) return NoChooserShown;

    // Listening before asking: the answer cannot slip past.
    dbus_bus_add_match(connection.bus, "type='signal',interface='org.freedesktop.portal.Request',member='Response'",
                       &error.error);
    if (dbus_error_is_set(&error.error)) return NoChooserShown;
    dbus_bus_add_match(connection.bus,
                       "type='signal',sender='org.freedesktop.DBus',member='NameOwnerChanged',"
                       "arg0='org.freedesktop.portal.Desktop'",
                       &error.error);
    if (dbus_error_is_set(&error.error)) return NoChooserShown;

    char token[32];
    std::snprintf(token, sizeof token, "vellomar%d", static_cast<int>(getpid()));
    const MessageRef call{openFolderCall(title, token, startFolder)};
    if (!call.message) return NoChooserShown;
    // No portal, or one without a file chooser back-end, answers with an error.
    const MessageRef reply{
        dbus_connection_send_with_reply_and_block(connection.bus, call.message, CallTimeoutMs, &error.error)};
    const char* request = nullptr;
    if (!reply.message ||
        !dbus_message_get_args(reply.message, &error.error, DBUS_TYPE_OBJECT_PATH, &request, DBUS_TYPE_INVALID))
        return NoChooserShown;
    return awaitResponse(connection.bus, request, folder, capacity);
}

bool pathFromFileUri(const char* uri, char* path, std::size_t capacity) {
    const char Scheme[] = "file://";
    if (std::strncmp(uri, Scheme, sizeof Scheme - 1) != 0) return false;
    const char* rest = uri + sizeof Scheme - 1;
    if (std::strncmp(rest, "localhost/", 10) == 0) rest += 9;
    if (rest[0] != '/') return false;  // another host's file is not ours to open
    std::size_t length = 0;
    for (const char* c = rest; *c; ++c) {
        int value = static_cast<unsigned char>(*c);
        if (*c == '%') {
            const int high = hexDigit(c[1]);
            const int low = high < 0 ? -1 : hexDigit(c[2]);
            if (low < 0 || high * 16 + low == 0) return false;
            value = high * 16 + low;
            c += 2;
        }
        if (length + 1 >= capacity) return false;
        path[length++] = static_cast<char>(value);
    }
    path[length] = '\0';
    return true;
}
