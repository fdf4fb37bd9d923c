#include "tests/support/campos_texto_teste.h"

#include "framework/ui/campo.h"
#include "tests/support/dialogos_roteirizados.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the toolkit's one-line field takes when nobody limits it.
constexpr int LimitePadraoDoToolkit = 32767;

// A text of ATamanho characters repeating APadrao: a cut or a garbled undo shows in the characters, not
// only in the length.
QString Repetido(QLatin1String APadrao, qsizetype ATamanho)
{
    QString texto;
    texto.reserve(ATamanho + APadrao.size());
    while (texto.size() < ATamanho)
        texto += APadrao;
    texto.truncate(ATamanho);
    return texto;
}

QString Ler(const QWidget *ACampo)
{
    if (const auto *linha = qobject_cast<const QLineEdit *>(ACampo))
        return linha->text();
    if (const auto *longo = qobject_cast<const TCampoTextoLongo *>(ACampo))
        return longo->Texto();
    if (const auto *simples = qobject_cast<const QPlainTextEdit *>(ACampo))
        return simples->toPlainText();
    if (const auto *rico = qobject_cast<const QTextEdit *>(ACampo))
        return rico->toPlainText();
    return QString();
}

// The program puts ATexto in, as a page shows a stored record.
void Definir(QWidget *ACampo, const QString &ATexto)
{
    if (auto *linha = qobject_cast<QLineEdit *>(ACampo))
        linha->setText(ATexto);
    else if (auto *longo = qobject_cast<TCampoTextoLongo *>(ACampo))
        longo->DefinirTexto(ATexto);
    else if (auto *simples = qobject_cast<QPlainTextEdit *>(ACampo))
        simples->setPlainText(ATexto);
    else if (auto *rico = qobject_cast<QTextEdit *>(ACampo))
        rico->setPlainText(ATexto);
}

// The caret to the end with the key a person presses.
void CursorNoFim(QWidget *ACampo)
{
    if (qobject_cast<QLineEdit *>(ACampo))
        QTest::keyClick(ACampo, Qt::Key_End);
    else
        QTest::keyClick(ACampo, Qt::Key_End, Qt::ControlModifier);
}

bool SoLeitura(const QWidget *ACampo)
{
    if (const auto *linha = qobject_cast<const QLineEdit *>(ACampo))
        return linha->isReadOnly();
    if (const auto *simples = qobject_cast<const QPlainTextEdit *>(ACampo))
        return simples->isReadOnly();
    if (const auto *rico = qobject_cast<const QTextEdit *>(ACampo))
        return rico->isReadOnly();
    return true;
}

// The platform's key for AAcao (Ctrl+Z, Ctrl+Shift+Z...), as a person presses it.
void Tecla(QWidget *ACampo, QKeySequence::StandardKey AAcao)
{
    const QKeyCombination tecla = QKeySequence::keyBindings(AAcao).constFirst()[0];
    QTest::keyClick(ACampo, tecla.key(), tecla.keyboardModifiers());
}

// The cut pastes told since ADesde calls of the seam; ADesde moves past them.
QStringList AvisosDeCorte(const TDialogosRoteirizados &ADialogos, qsizetype &ADesde)
{
    QStringList avisos;
    for (const TChamadaDialogo &chamada : ADialogos.Chamadas().sliced(ADesde))
        if (chamada.Texto.startsWith(u"O texto colado"_s))
            avisos.append(chamada.Texto);
    ADesde = ADialogos.Chamadas().size();
    return avisos;
}

QString Resumo(const QString &ATexto)
{
    return ATexto.size() <= 24 ? u"\""_s + ATexto + u"\""_s
                               : QString::number(ATexto.size()) + u" caracteres, \""_s + ATexto.left(12) +
                                     u"...\""_s + ATexto.right(12) + u"\""_s;
}

} // namespace

QList<QWidget *> CamposDeTexto(QWidget *ARaiz)
{
    QList<QWidget *> campos;
    for (QWidget *controle : ARaiz->findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(controle)) {
            // The editor Qt puts inside a list, a date field or its own text box (PedirTexto's) is that
            // control's, not a field of the program's.
            if (qobject_cast<QComboBox *>(controle->parentWidget()) ||
                qobject_cast<QAbstractSpinBox *>(controle->parentWidget()) ||
                qobject_cast<QInputDialog *>(controle->parentWidget()))
                continue;
            campos.append(controle);
        } else if (qobject_cast<QPlainTextEdit *>(controle) || qobject_cast<QTextEdit *>(controle)) {
            campos.append(controle);
        }
    }
    return campos;
}

int LimiteDoCampo(const QWidget *ACampo)
{
    if (const auto *campo = qobject_cast<const TCampoTexto *>(ACampo); campo && campo->LimiteDigitacao() > 0)
        return campo->LimiteDigitacao();
    if (const auto *linha = qobject_cast<const QLineEdit *>(ACampo);
        linha && linha->maxLength() < LimitePadraoDoToolkit)
        return linha->maxLength();
    if (const auto *longo = qobject_cast<const TCampoTextoLongo *>(ACampo))
        return longo->LimiteDigitacao();
    return 0;
}

QStringList FalhasDaTabelaDeTexto(QWidget *ACampo, const TDialogosRoteirizados &ADialogos)
{
    const int limite = LimiteDoCampo(ACampo);
    const auto *linha = qobject_cast<const QLineEdit *>(ACampo);
    const bool senha = linha && linha->echoMode() != QLineEdit::Normal;
    // Without a limit: a stored text longer than anything the toolkit's field took by default.
    const QString guardado = Repetido("0123456789"_L1, limite > 0 ? 2 * limite : LimitePadraoDoToolkit + 233);
    const QString colado = Repetido("9876543210"_L1, limite > 0 ? 2 * limite : 600);
    const qsizetype digitados = limite > 0 ? limite + 5 : 20;
    const QString aviso =
        u"O texto colado passa do limite de %1 caracteres deste campo e foi cortado."_s.arg(limite);
    const QString original = Ler(ACampo);
    qsizetype chamadas = ADialogos.Chamadas().size();
    QStringList falhas;
    const auto conferir = [&](const char *ALinha, const QString &AEsperado, const QStringList &AAvisos) {
        const QString lido = Ler(ACampo);
        const QStringList avisos = AvisosDeCorte(ADialogos, chamadas);
        if (lido != AEsperado || avisos != AAvisos)
            falhas.append(QString::fromUtf8(ALinha) + u": "_s + Resumo(lido) + u" em vez de "_s +
                          Resumo(AEsperado) +
                          (avisos.isEmpty() ? QString() : u", "_s + avisos.join(u" / "_s)));
    };

    Definir(ACampo, guardado);
    conferir("texto do programa", guardado, {});
    if (SoLeitura(ACampo) || !ACampo->isEnabled()) {
        Definir(ACampo, original);
        return falhas;
    }
    // The keys go to the field without moving the focus: a field the focus leaves may apply or refuse
    // what it holds (a price, a code), and two refusing fields would hand the focus back and forth.
    const auto limpar = [ACampo] {
        Tecla(ACampo, QKeySequence::SelectAll);
        QTest::keyClick(ACampo, Qt::Key_Delete);
    };

    // The toolkit keeps no undo of a password: once cleared, it stays cleared.
    const QString desfeito = senha ? QString() : guardado;
    limpar();
    conferir("apagado", QString(), {});
    Tecla(ACampo, QKeySequence::Undo);
    conferir("apagado e desfeito", desfeito, {});
    Tecla(ACampo, QKeySequence::Redo);
    conferir("refeito", QString(), {});
    Tecla(ACampo, QKeySequence::Undo);
    conferir("desfeito outra vez", desfeito, {});

    limpar();
    QTest::keyClicks(ACampo, QString(digitados, u'5'));
    conferir("apagado e digitado além do limite", QString(limite > 0 && !senha ? limite : digitados, u'5'),
             {});

    const bool corta = limite > 0 && !senha;
    QApplication::clipboard()->setText(colado);
    Definir(ACampo, guardado);
    Tecla(ACampo, QKeySequence::SelectAll);
    Tecla(ACampo, QKeySequence::Paste);
    conferir("tudo selecionado e colado", corta ? colado.left(limite) : colado,
             corta ? QStringList{aviso} : QStringList());

    // Without a limit, after a short stored text: past the toolkit's default, what is typed is held to that.
    const QString antesDaColagem = limite > 0 ? guardado : guardado.left(100);
    Definir(ACampo, antesDaColagem);
    CursorNoFim(ACampo);
    Tecla(ACampo, QKeySequence::Paste);
    conferir("colado no fim do texto guardado", corta ? antesDaColagem : antesDaColagem + colado,
             corta ? QStringList{aviso} : QStringList());

    Definir(ACampo, original);
    return falhas;
}

QStringList FalhasDosCamposDeTexto(QWidget *ARaiz, const TDialogosRoteirizados &ADialogos)
{
    QStringList falhas;
    for (QWidget *campo : CamposDeTexto(ARaiz))
        for (const QString &falha : FalhasDaTabelaDeTexto(campo, ADialogos))
            falhas.append(campo->objectName() + u" ("_s + QString::number(LimiteDoCampo(campo)) + u"): "_s +
                          falha);
    return falhas;
}
