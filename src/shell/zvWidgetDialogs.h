#pragma once
// The widget faces of services that the core declares without widgets: the message box,
// the crash-report dialog and the translation of forms from language files. The program
// installs them before the core services start, so that even a language that fails to
// load is reported in a real box.

void InstallWidgetDialogs();
