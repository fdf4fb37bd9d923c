#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// Declarative field validation. A form registers its rules once; validating evaluates them all and marks each
// failed control with an error icon beside it whose tooltip lists that control's messages. Validation never
// moves the focus and never opens a dialog. Everything here runs on the GUI thread.

// True means valid or, as a condition, applicable. Rule functions must not raise: an exception leaves
// Validar() as it is.
using TValidacaoFuncao = std::function<bool()>;

class TValidacaoRegra final
{
public:
    TValidacaoRegra(QWidget *AControle, const QString &AMensagem, TValidacaoFuncao AFuncao);

    // The rule is evaluated only while ACondicao returns true; a later call replaces the condition.
    TValidacaoRegra &Quando(TValidacaoFuncao ACondicao);

    QWidget *Controle() const { return FControle; }
    const QString &Mensagem() const { return FMensagem; }

private:
    friend class TValidacao;

    TValidacaoFuncao FCondicao;
    QWidget *FControle = nullptr; // not owned; the validation drops the rule when the control dies
    TValidacaoFuncao FFuncao;
    QString FMensagem;
};

class TValidacaoFalha final
{
public:
    explicit TValidacaoFalha(QWidget *AControle);

    // A text the failure already holds is not added again.
    void AdicionarMensagem(const QString &AMensagem);

    QWidget *Controle() const { return FControle; }
    // The distinct messages in order of failure, one per line (CR LF).
    QString Mensagem() const;

private:
    QWidget *FControle = nullptr;
    QStringList FMensagens;
};

// The error icon beside a control: 16 x 16, 4 pixels right of the control, centred on its height. It lives on
// the control's parent (a control without a parent gets an indicator that is never shown) and follows the
// control when a layout moves or resizes it, so it stays beside the control.
class TValidacaoIndicadorErro final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Tamanho = 16;
    static constexpr int Distancia = 4;

    explicit TValidacaoIndicadorErro(QWidget *AControle);

    // The tooltip becomes AMensagem; the icon is placed again, shown, brought to the front and repainted.
    void Atualizar(const QString &AMensagem);

    // Null once the control is gone.
    QWidget *Controle() const { return FControle.data(); }

protected:
    void paintEvent(QPaintEvent *AEvento) override;
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override;

private:
    friend class TValidacao;

    void Posicionar();

    QPointer<QWidget> FControle;
    // Identity of the control, still comparable while the control is being destroyed.
    const QObject *FIdentidadeControle = nullptr;
};

class TValidacao final : public QObject
{
    Q_OBJECT

public:
    explicit TValidacao(QObject *AOwner);
    ~TValidacao() override;

    // A null AControle raises EArgumentNilException "AControle", an empty AFuncao "AFuncao". Returns the
    // rule, so a condition can be chained with Quando.
    TValidacaoRegra &Regra(QWidget *AControle, const QString &AMensagem, TValidacaoFuncao AFuncao);
    // Valid when the text, trimmed of blanks and control characters at both ends, is not empty.
    TValidacaoRegra &CampoObrigatorio(QLineEdit *AControle, const QString &AMensagem);
    TValidacaoRegra &CampoObrigatorio(QPlainTextEdit *AControle, const QString &AMensagem);
    // Valid when an item is selected.
    TValidacaoRegra &SelecaoObrigatoria(QComboBox *AControle, const QString &AMensagem);

    bool Validar();
    // Removes every error icon, from the last to the first.
    void LimparErros();
    // LimparErros, then every rule.
    void LimparRegras();

    const QList<TValidacaoIndicadorErro *> &Indicadores() const { return FIndicadores; }
    int QuantidadeRegras() const { return static_cast<int>(FRegras.size()); }

private:
    void ControleDestruido(QObject *AControle);
    void IndicadorDestruido(QObject *AIndicador);
    void LiberarIndicador(TValidacaoIndicadorErro *AIndicador);

    QList<TValidacaoIndicadorErro *> FIndicadores;
    std::vector<std::unique_ptr<TValidacaoRegra>> FRegras;
};
