#include "app/start_up.h"

#include "save_file/save_file.h"
#include "terminal/console.h"
#include "state/calculator_state.h"

namespace talmorix {

void initialiseState(const StartOptions& options) {
    state.fileAccessEnabled = options.fileAccessEnabled;
    if (state.fileAccessEnabled && loadSaveFile()) {
        state.lastSexagesimalMode = Mode::greek;
        return;
    }
    // A rejected file may have stored some fields already; none of it stays.
    setDefaults(state);
}

bool runQuitSequence(std::string& whyNotSaved) {
    const bool saved = !state.fileAccessEnabled || writeSaveFile(whyNotSaved);
    // A stop request may arrive while a question has the prompt window.
    consoleResetWindow();
    consoleSetBackground(kBlue);
    consoleClearScreen();
    consolePresent();
    return saved;
}

}  // namespace talmorix
