#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace ym {

class Engine;
class KeyValueStore;
class SdlHost;

// What the browser build does differently from the desktop, kept in one place. The host and the
// game are the same; the page differs in four ways:
// - it runs the frames from its own loop, since a tab that the game's loop held would hang;
// - its file system lives in memory, so the data folder is kept in the browser's storage
//   (IndexedDB, mounted over it before the game starts) and written there after every flush;
// - the page's lifecycle (hidden, shown, closed) arrives as the app events a phone sends;
// - it vibrates through the page, and shows the game's state for the page's own use and tests.
// Only the browser build has it.
class BrowserPage {
public:
    // Hands the host's frames to the page's loop (one per display frame) and returns: the program
    // lives on in that loop, so the host and what it runs must outlive the call.
    static void RunFrames(SdlHost& host);
    // Installs the page's vibrator in the engine and turns the page's lifecycle into app events.
    static void Attach(Engine& engine);
    // A store in `file`, in the data folder, whose every successful flush also writes the folder
    // to the browser's storage.
    static std::unique_ptr<KeyValueStore> PersistentStore(std::filesystem::path file);
    // Writes the data folder to the browser's storage now (in the background).
    static void SaveDataFolder();
    // Sets the page's status (a JSON object, on the body's data-game attribute).
    static void SetStatus(const std::string& json);
};

}  // namespace ym
