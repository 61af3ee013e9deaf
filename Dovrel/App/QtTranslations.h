#pragma once

#include <QString>
#include <QTranslator>

#include <memory>

namespace Dovrel {

// Qt's own texts (standard buttons, the line edits' context menu) in the user's language: Qt's
// translations for it are installed into the application, and replaced when the language changes.
class QtTranslations {
public:
    QtTranslations() = default;
    ~QtTranslations();
    QtTranslations(const QtTranslations &) = delete;
    QtTranslations &operator=(const QtTranslations &) = delete;

    // A language code ("en", "de", "fr"); English, or a language Qt has no texts for, leaves Qt's own.
    void setLanguage(const QString &language);

private:
    void remove();

    QString m_language;
    std::unique_ptr<QTranslator> m_translator;
};

} // namespace Dovrel
