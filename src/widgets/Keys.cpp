/*
 * Turns key sequences into the French text the user reads, and builds hints and the shortcut list
 * from it. Both hintWithKey() and shortcutsText() go through shown(), so a key rebound in the
 * header changes its wording in both; keys written here as plain text, such as F10 or Entrée, have
 * to be edited by hand.
 */
#include "widgets/Keys.h"

#include <QStringList>

namespace sorvane::widgets::keys {

QString shown(const QKeySequence &key)
{
    // The portable text is English ("Shift", "Left"); the interface is French.
    QString text = key.toString(QKeySequence::PortableText);
    // The plus sign is part of each pattern, so only a Shift used as modifier and a Left that
    // follows one are translated: Alt+Left gives Alt+Gauche, while a bare Left stays English.
    text.replace(QStringLiteral("Shift+"), QStringLiteral("Maj+"));
    text.replace(QStringLiteral("+Left"), QStringLiteral("+Gauche"));
    return text;
}

QString hintWithKey(const QString &hint, const QKeySequence &key)
{
    // Trimming first leaves one space at each end, whether or not the hint came with its own.
    return QLatin1Char(' ') + hint.trimmed() + QStringLiteral(" (") + shown(key) + QStringLiteral(") ");
}

QString shortcutsText()
{
    const QList<std::pair<QString, QString>> main{
        {shown(help()), QStringLiteral("Principe de fonctionnement")},
        {shown(capture()), QStringLiteral("Capturer le bloc suivant")},
        {shown(takeBack()), QStringLiteral("Annuler la dernière capture")},
        {shown(paste()), QStringLiteral("Coller le bloc traité")},
        {shown(engine()), QStringLiteral("Traduire le bloc suivant avec le moteur")},
        {shown(review()), QStringLiteral("Relecture des blocs et de leurs traductions")},
        {shown(open()), QStringLiteral("Ouvrir un texte")},
        {shown(save()), QStringLiteral("Enregistrer le texte traité")},
        {shown(quit()) + QStringLiteral(" ou Échap"), QStringLiteral("Quitter")},
        {QStringLiteral("F10"), QStringLiteral("Menus (Alt+O : Options)")},
        {QStringLiteral("Ctrl+Tab, Ctrl+Maj+Tab"),
         QStringLiteral("Quitter un éditeur (Tab y tape une tabulation)")},
    };
    const QList<std::pair<QString, QString>> capture{
        {QStringLiteral("Entrée"), QStringLiteral("Accepter le bloc et passer au suivant")},
        {QStringLiteral("Maj+Entrée"), QStringLiteral("Aller à la ligne")},
        {shown(previousBlock()), QStringLiteral("Bloc précédent")},
        {shown(engine()), QStringLiteral("Traduire le bloc avec le moteur, pour le relire")},
        {shown(help()), QStringLiteral("Aide")},
        {QStringLiteral("Échap"), QStringLiteral("Fermer la fenêtre")},
    };
    QStringList lines{QStringLiteral("Fenêtre principale :")};
    for (const auto &[key, what] : main)
        lines << key + QStringLiteral(" : ") + what;
    // The empty entry becomes a blank line between the two groups once joined.
    lines << QString() << QStringLiteral("Fenêtre de capture (Mode Vadel) :");
    for (const auto &[key, what] : capture)
        lines << key + QStringLiteral(" : ") + what;
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace sorvane::widgets::keys
