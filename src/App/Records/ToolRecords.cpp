/*
 * Joins the five families' record lists into one list and looks records up in it by scanning for
 * the identifier.
 */
#include "App/Records/ToolRecords.h"

#include "App/Records/FamilyRecords.h"

namespace ToolRecords {

const QList<ToolRecord> &all()
{
    // Built on the first call and kept until exit, so the pointers `find` returns into it stay
    // valid.
    static const QList<ToolRecord> records = FamilyRecords::video() + FamilyRecords::audio()
                                           + FamilyRecords::images() + FamilyRecords::pdf() + FamilyRecords::ai();
    return records;
}

const ToolRecord *find(const QString &id)
{
    for (const ToolRecord &record : all()) {
        if (record.id == id)
            return &record;
    }
    return nullptr;
}

} // namespace ToolRecords
