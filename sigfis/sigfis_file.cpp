#include "sigfis/sigfis_file.h"

namespace tcerj::sigfis {

void writeSigfisFile(TdmGeral& frame, const SigfisFile& file) {
    frame.CurrentFile = file.layout->fileName();
    if (!frame.FileStage("0"))
        return;
    if (!frame.RunQuery(file.query(frame))) {
        if (file.whenEmpty)
            frame.events().warning(*file.whenEmpty);
        frame.DropEmptyFile();
    } else {
        if (file.prepare)
            file.prepare(frame);
        Record record(*file.layout);
        do {
            record.clear();
            if (file.row(frame, frame.row(), record))
                frame.WriteRecord(record);
        } while (frame.NextRecord());
        frame.CloseFile();
    }
    frame.FileStage(frame.FileStatus);
}

void writeEmptyFile(TdmGeral& frame, std::string_view fileName) {
    frame.CurrentFile = std::string(fileName);
    if (!frame.FileStage("0"))
        return;
    frame.DropEmptyFile();
    frame.FileStage(frame.FileStatus);
}

} // namespace tcerj::sigfis
