#pragma once

#include "AshvarneLoginItem/LoginItemService.h"

#include <QString>

namespace AshvarneLoginItem {

// The desktop's login items: an XDG autostart entry for the program in
// $XDG_CONFIG_HOME/autostart/. The folder is looked up anew at every call.
class SystemLoginItem final : public LoginItemService {
public:
    // What the entry tells the desktop's autostart settings about the program.
    struct Description {
        QString name;
        QString icon;
        QString comment;
    };

    // This program: QCoreApplication's file path and an entry named after its file.
    explicit SystemLoginItem(Description description);
    // `entryName` is the entry's file name without ".desktop".
    SystemLoginItem(QString programPath, QString entryName, Description description);

    // notRegistered without a readable entry, requiresApproval when the user switched it off,
    // notFound when the program it starts is gone, enabled otherwise.
    LoginItemStatus status() const override;
    // Both throw LoginItemError with a readable description when the file system refuses.
    void registerItem() override;
    void unregisterItem() override;

    // $XDG_CONFIG_HOME/autostart, or ~/.config/autostart when that variable is unset, empty or relative.
    static QString autostartFolder();
    QString entryPath() const;

private:
    QByteArray entryContents() const;

    QString programPath;
    QString entryName;
    Description description;
};

} // namespace AshvarneLoginItem
