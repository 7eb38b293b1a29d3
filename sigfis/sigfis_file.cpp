#include "sigfis/sigfis_file.h"

namespace tcerj::sigfis {

void writeSigfisFile(WriterContext& frame, const SigfisFile& file) {
    if (!frame.beginFile(file.layout->fileName()))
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
        const ColumnCopy copy(*file.layout, frame.row());
        do {
            record.clear();
            copy.apply(frame.row(), record);
            if (file.row(frame, frame.row(), record))
                frame.writeRecord(record);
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
