#pragma once
// The inspection dump read back as a JSON object, for tests that look at its fields.
#include <QJsonDocument>
#include <QJsonObject>

#include "session/Inspection.h"

namespace velmora {

inline QJsonObject InspectionJson(Game& game, const PlayWindow& window, const InspectionLog& log) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(InspectionText(game, window, log)))
        .object();
}

}  // namespace velmora
