// A server that answers an error with a megabyte of "mensagem", timed where a person sees it: "Entrar"
// clicked on the login window to its status line painted with the server's text, and a request refused to the
// error box painted with it. Each row runs against the same server answering a one-line message, in
// interleaved pairs (the first thrown away), and prints both medians, the ratio, and the number of characters
// shown. The goal is the same order of time as the one-line message: what is shown is bounded whatever the
// server sent. Build a Release tree for numbers that mean anything:
//
//     bench_mensagem_servidor [--pares=N]
#include "bench/espera_pintura.h"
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

double MilissegundosDesde(const QElapsedTimer &ARelogio)
{
    return static_cast<double>(ARelogio.nsecsElapsed()) / 1e6;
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

double Mediana(std::vector<double> AValores)
{
    std::sort(AValores.begin(), AValores.end());
    const std::size_t meio = AValores.size() / 2;
    return AValores.size() % 2 == 1 ? AValores[meio] : (AValores[meio - 1] + AValores[meio]) / 2;
}

using TMedida = std::function<double(TSessaoTeste &, qsizetype, qsizetype &)>;

void ImprimirLinha(const char *ACaso, TSessaoTeste &ASessao, const TMedida &AMedir, int AVezes)
{
    constexpr qsizetype UmMegabyte = 1024 * 1024;
    std::vector<double> programa;
    std::vector<double> referencia;
    qsizetype mostrados = 0;
    qsizetype mostradosReferencia = 0;
    for (int vez = 0; vez <= AVezes; ++vez) {
        double p = 0;
        double r = 0;
        if (vez % 2 == 1) {
            p = AMedir(ASessao, UmMegabyte, mostrados);
            r = AMedir(ASessao, 0, mostradosReferencia);
        } else {
            r = AMedir(ASessao, 0, mostradosReferencia);
            p = AMedir(ASessao, UmMegabyte, mostrados);
        }
        if (vez == 0)
            continue;
        programa.push_back(p);
        referencia.push_back(r);
    }
    const double p = Mediana(programa);
    const double r = Mediana(referencia);
    std::printf("%-44s %10.2f %10.2f %10.2f %10lld %10lld\n", ACaso, p, r, p / r,
                static_cast<long long>(mostrados), static_cast<long long>(mostradosReferencia));
    std::fflush(stdout);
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
    std::printf("%-44s %10s %10s %10s %10s %10s\n", "caso (ms; 1 MB contra uma linha)", "1 MB", "uma linha",
                "1 MB/linha", "mostrados", "mostr. ref.");
    ImprimirLinha("login: Entrar até a linha de estado pintada", sessao, MedirStatusDoLogin, vezes);
    ImprimirLinha("recusa do servidor até a caixa de erro pintada", sessao, MedirCaixaDeErro, vezes);
    return 0;
}
