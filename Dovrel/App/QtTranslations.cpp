/*
 * Keeps at most one Qt translator installed, swapping it when the language changes and removing it
 * on destruction.
 */
#include "Dovrel/App/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace Dovrel {

QtTranslations::~QtTranslations()
{
    remove();
}

void QtTranslations::setLanguage(const QString &language)
{
    if (language == m_language)
        return;
    // Recorded before loading, so a language without translations is not tried again on a repeated
    // call; the previous translator is removed all the same.
    m_language = language;
    remove();
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(language), u"qtbase"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    m_translator = std::move(translator);
    QCoreApplication::installTranslator(m_translator.get());
}

void QtTranslations::remove()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    m_translator.reset();
}

} // namespace Dovrel
