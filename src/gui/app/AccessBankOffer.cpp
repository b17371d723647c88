/*
 * Asks whether an Access (Jet) bank found at path may be converted and, on Yes, converts it in
 * place with jet::convertInPlace. The messages name the file and its folder with native
 * separators, and the question also names the kept original given by jet::keptOriginalPath. Any
 * answer other than Yes returns a failure without touching the file.
 */
#include "gui/app/AccessBankOffer.h"

#include "core/db/JetImport.h"
#include "gui/platform/Prompts.h"

#include <QDir>
#include <QFileInfo>

Result<void> offerAccessConversion(Prompts &prompts, const QString &path)
{
    const QFileInfo bank(path);
    const QString folder = QDir::toNativeSeparators(bank.absolutePath());
    const QString kept = QFileInfo(jet::keptOriginalPath(path)).fileName();
    const QString question = QStringLiteral("The question database %1 in the folder %2 is an Access (Jet) database. "
                                            "This program reads question banks in its own format.\n\n"
                                            "Convert it now? The original is kept unchanged as %3 in the same folder, "
                                            "and a new %1 holding all its questions is made beside it.")
                                 .arg(bank.fileName(), folder, kept);
    if (prompts.askYesNo(nullptr, question, Prompts::Icon::Question) != Prompts::Answer::Yes) {
        return Failure{QStringLiteral("The question database %1 in the folder %2 is an Access (Jet) database and "
                                      "cannot be used as it is. It was not converted and nothing was changed.")
                           .arg(bank.fileName(), folder)};
    }
    const Result<jet::InPlaceConversion> conversion = jet::convertInPlace(path);
    if (!conversion) {
        // The conversion's own error text follows the file and folder, so the user sees why it
        // failed.
        return Failure{QStringLiteral("The question database %1 in the folder %2 could not be converted: %3\n\n"
                                      "The original was left as it was.")
                           .arg(bank.fileName(), folder, conversion.error())};
    }
    // An empty Result is success, and the caller can then open the new bank at the same path.
    return {};
}
