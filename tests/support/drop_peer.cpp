// Another program for end-to-end drag-and-drop checks, at a given screen position:
//   tovimar-drop-peer receive OUT X Y    a drop target; each drop is written to OUT as the
//                                        line "action=copy" followed by the dropped uri-list
//   tovimar-drop-peer send PATH OUT X Y  a press and move in its window drags PATH out (copy or
//                                        move allowed, move preferred); OUT gets what the
//                                        target answered: "copy", "move" or "ignore"
// OUT is replaced whole (written beside it, then renamed) so a reader never sees half of it.
// On its output it says what a script waits for: "dragging" once its drag started, "offered
// ACTION" each time the target under the pointer takes another action, and "entered" when a drag
// comes over its receiving window.

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

void say(const char* line) {
    std::puts(line);
    std::fflush(stdout);
}

void write_whole(const QString& out, const QByteArray& bytes) {
    QFile file(out + ".part");
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(bytes);
    file.close();
    QFile::remove(out);
    QFile::rename(out + ".part", out);
}

class Receiver : public QWidget {
public:
    explicit Receiver(QString out) : out_(std::move(out)) { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        event->acceptProposedAction();
        say("entered");
    }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        write_whole(out_, "action=copy\n" + event->mimeData()->data("text/uri-list"));
    }

private:
    QString out_;
};

class Sender : public QWidget {
public:
    Sender(QString path, QString out) : path_(std::move(path)), out_(std::move(out)) {}

protected:
    void mousePressEvent(QMouseEvent*) override { pressed_ = true; }
    void mouseMoveEvent(QMouseEvent*) override {
        if (!pressed_) return;
        pressed_ = false;
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path_)});
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction action) {
            say(action == Qt::CopyAction   ? "offered copy"
                : action == Qt::MoveAction ? "offered move"
                                           : "offered nothing");
        });
        say("dragging");
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        write_whole(out_, action == Qt::CopyAction   ? "copy"
                          : action == Qt::MoveAction ? "move"
                                                     : "ignore");
    }

private:
    QString path_;
    QString out_;
    bool pressed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QWidget* window = nullptr;
    int at = 0;
    if (args.size() == 5 && args[1] == "receive") {
        window = new Receiver(args[2]);
        at = 3;
    } else if (args.size() == 6 && args[1] == "send") {
        window = new Sender(args[2], args[3]);
        at = 4;
    } else {
        qWarning("usage: tovimar-drop-peer receive OUT X Y | send PATH OUT X Y");
        return 2;
    }
    window->setWindowTitle("drop-peer");
    window->setGeometry(args[at].toInt(), args[at + 1].toInt(), 300, 300);
    window->show();
    const int code = app.exec();
    delete window;
    return code;
}
