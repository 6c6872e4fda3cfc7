// Writes synthetic game files:
//   make_game_dir DIR                 a demo game directory
//   make_game_dir --profile FILE [N]  the demo profile cut or padded to N bytes
//   make_game_dir --text FILE [N]     the script file with N bytes
//   make_game_dir --events FILE KEY ENCODING WORDS
//                                     the script as events (another edition's,
//                                     a translation's or a mod's), encoded with
//                                     KEY (-1: plain), weapon 2's description
//                                     WORDS (UTF-8) in ENCODING
#include "tools/game_fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

int main(int argc, char** argv) {
    try {
        if (argc >= 3 && std::strcmp(argv[1], "--profile") == 0) {
            fixtures::Bytes profile = fixtures::demoProfile();
            if (argc >= 4) profile.resize(std::strtoul(argv[3], nullptr, 10), 0x5A);
            fixtures::writeFile(argv[2], profile);
        } else if (argc >= 3 && std::strcmp(argv[1], "--text") == 0) {
            fixtures::writeFile(argv[2], fixtures::gameText(argc >= 4 ? std::atoi(argv[3]) : 9305));
        } else if (argc == 6 && std::strcmp(argv[1], "--events") == 0) {
            std::vector<fixtures::ScriptEvent> events = fixtures::englishEvents();
            events[2].text = fixtures::encodeText(argv[5], argv[4]);
            fixtures::writeFile(argv[2], fixtures::eventScript(events, std::atoi(argv[3])));
        } else if (argc == 2 && argv[1][0] != '-') {
            fixtures::makeGameDirectory(argv[1]);
        } else {
            std::fprintf(
                stderr,
                "usage: %s DIR | --profile FILE [SIZE] | --text FILE [LENGTH] | --events FILE KEY ENCODING WORDS\n",
                argv[0]);
            return 2;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_game_dir: %s\n", error.what());
        return 1;
    }
    return 0;
}
