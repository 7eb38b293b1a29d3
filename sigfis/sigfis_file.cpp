/*
 * Drives one declared file through the frame: begin it, run month checks, query, then either drop
 * it as empty or write each accepted row, and finish it.
 */
#include "sigfis/sigfis_file.h"

namespace tcerj::sigfis {

void writeSigfisFile(WriterContext& frame, const SigfisFile& file) {
    // When beginFile refuses, nothing runs, not even finishFile.
    if (!frame.beginFile(file.layout->fileName(), file.layout))
        return;
    if (file.monthChecks)
        file.monthChecks(frame);
    if (!frame.runQuery(file.query(frame))) {
        if (file.whenEmpty)
            frame.warn(*file.whenEmpty);
        frame.dropEmptyFile();
    } else {
        if (file.prepare)
            file.prepare(frame);
        Record record(*file.layout);
        // Columns are resolved from the first row, which runQuery has already positioned; hence
        // the do-while.
        const ColumnCopy copy(*file.layout, frame.row());
        do {
            // One Record serves every row, so clearing keeps earlier values out.
            record.clear();
            copy.apply(frame.row(), record);
            frame.beginRecord();
            const bool written = file.row(frame, frame.row(), record);
            if (written)
                frame.writeRecord(record);
            frame.endRecord(written);
        } while (frame.nextRecord());
        frame.closeFile();
    }
    frame.finishFile();
}

void writeEmptyFile(WriterContext& frame, std::string_view fileName) {
    if (!frame.beginFile(fileName))
        return;
    frame.dropEmptyFile();
    frame.finishFile();
}

} // namespace tcerj::sigfis
