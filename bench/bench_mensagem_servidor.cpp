// A server that answers an error with a megabyte of "mensagem", timed where a person sees it: "Entrar"
// clicked on the login window to its status line painted with the server's text, and a request refused to the
// error box painted with it. Each row runs against the same server answering a one-line message, in
// interleaved pairs (the first thrown away), and prints both medians, the ratio, and the number of characters
// shown. The goal is the same order of time as the one-line message: what is shown is bounded whatever the
// server sent. Build a Release tree for numbers that mean anything:
//
//     bench_mensagem_servidor [--pares=N]
#include "bench/espera_pintura.h"
#include "bench/pares_medidos.h"
#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/form_base.h"
#include "shell/login_form.h"
#include "tests/support/sessao_teste.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

class TLoginMedido final : public TfrmLoginForm
{
public:
    using TfrmFormBaseAcesso::btnConfirmar;
    using TfrmFormBaseAcesso::lblStatus;
    using TfrmLoginForm::edtLogin;
    using TfrmLoginForm::edtSenha;
};

QByteArray CorpoDeErro(qsizetype ATamanhoMensagem)
{
    const QByteArray mensagem =
        ATamanhoMensagem > 0 ? QByteArray(ATamanhoMensagem, 'x') : QByteArray("Login ou senha inválidos.");
    return "{\"codigo\":\"CREDENCIAIS_INVALIDAS\",\"mensagem\":\"" + mensagem + "\"}";
}

// "Entrar" clicked to the status line painted with the server's answer; AMostrados receives its length.
double MedirStatusDoLogin(TSessaoTeste &ASessao, qsizetype ATamanhoMensagem, qsizetype &AMostrados)
{
    ASessao.Servidor().LimparRotas();
    ASessao.Servidor().Rotear("POST", "/v1/auth/login",
                              TRespostaRoteirizada::Json(401, CorpoDeErro(ATamanhoMensagem)));
    std::unique_ptr<TLoginMedido> login(CriarFormulario<TLoginMedido>());
    login->show();
    TEsperaPintura(login.get()).Esperar();
    login->edtLogin->setText(QStringLiteral("maria"));
    login->edtSenha->setText(QStringLiteral("errada"));

    TEsperaPintura pintura(login->lblStatus);
    QElapsedTimer relogio;
    relogio.start();
    login->btnConfirmar->click();
    if (!pintura.Esperar())
        std::fprintf(stderr, "a linha de estado não foi pintada\n");
    const double ms = MilissegundosDesde(relogio);
    AMostrados = login->lblStatus->text().size();
    return ms;
}

// The program's own message box, painted and then closed by the benchmark instead of a person.
class TFechaCaixaPintada final : public QObject
{
public:
    TFechaCaixaPintada() { qApp->installEventFilter(this); }
    ~TFechaCaixaPintada() override { qApp->removeEventFilter(this); }
    TFechaCaixaPintada(const TFechaCaixaPintada &) = delete;
    TFechaCaixaPintada &operator=(const TFechaCaixaPintada &) = delete;

    qsizetype Mostrados = 0;

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override
    {
        if (AEvento->type() != QEvent::Paint || !AObjeto->isWidgetType())
            return false;
        auto *caixa = qobject_cast<QMessageBox *>(static_cast<QWidget *>(AObjeto)->window());
        if (!caixa || FFechando)
            return false;
        FFechando = true;
        Mostrados = caixa->text().size();
        // After this paint has ended.
        QTimer::singleShot(0, caixa, [caixa] { caixa->done(QMessageBox::Ok); });
        return false;
    }

private:
    bool FFechando = false;
};

// A request refused by the server to its error box painted; AMostrados receives the box's text length.
double MedirCaixaDeErro(TSessaoTeste &ASessao, qsizetype ATamanhoMensagem, qsizetype &AMostrados)
{
    ASessao.Servidor().LimparRotas();
    ASessao.Servidor().Rotear("POST", "/v1/auth/login",
                              TRespostaRoteirizada::Json(401, CorpoDeErro(ATamanhoMensagem)));
    TFechaCaixaPintada fechar;
    QElapsedTimer relogio;
    relogio.start();
    try {
        ASessao.Sessao()->Autenticar(QStringLiteral("maria"), QStringLiteral("errada"),
                                     QStringLiteral("BANCADA"));
    } catch (const EHTTPErro &Erro) {
        MostrarErro(nullptr, Erro.Message());
    }
    const double ms = MilissegundosDesde(relogio);
    AMostrados = fechar.Mostrados;
    return ms;
}

constexpr qsizetype UmMegabyte = 1024 * 1024;

// A row of the table: the megabyte against the one-line message; AMostrados receives how many characters
// the megabyte's run showed.
using TMedida = double (*)(TSessaoTeste &, qsizetype, qsizetype &);
TParMedido Par(const char *ACaso, TSessaoTeste &ASessao, TMedida AMedir, qsizetype &AMostrados)
{
    return {QString::fromUtf8(ACaso), "ms",
            [&ASessao, AMedir, &AMostrados] { return AMedir(ASessao, UmMegabyte, AMostrados); },
            [&ASessao, AMedir] {
                qsizetype mostrados = 0;
                return AMedir(ASessao, 0, mostrados);
            }};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    TAplicacao aplicacao(argc, argv);
    int vezes = 8;
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--pares="))
            vezes = std::max(1, QByteArray(argv[i]).mid(8).toInt());

    TSessaoTeste sessao(true);
    qsizetype naLinha = 0;
    qsizetype naCaixa = 0;
    const bool tudo = ImprimirTabela(
        {Par("login, 1 MB / uma linha: Entrar até a linha de estado pintada", sessao, MedirStatusDoLogin,
             naLinha),
         Par("recusa, 1 MB / uma linha: até a caixa de erro pintada", sessao, MedirCaixaDeErro, naCaixa)},
        vezes, QString());
    std::printf("caracteres mostrados do 1 MB: %lld na linha de estado, %lld na caixa de erro\n",
                static_cast<long long>(naLinha), static_cast<long long>(naCaixa));
    return tudo ? 0 : 1;
}
