#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/session/configuracao_desktop.h"
#include "platform/evento_nomeado.h"
#include "tests/fuzz/alvos/alvo_fuzz.h"
#include "tests/fuzz/alvos/pasta_fuzz.h"
#include "update-client/integracao_aplicativo.h"
#include "update-client/registro_operacao.h"
#include "updater/coordenacao.h"

#include <QStringList>

#include <memory>

// The two programs' command lines, one argument per line of the payload. The updater's: one switch of its
// four modes with a valid operation id is accepted, in any ASCII case, and nothing else. The client's: the
// update switches, each at most once and only with a valid id; the clean-up acts on the id given, a
// confirmation that reaches no waiting updater removes nothing, one that reaches it sets its event; and the
// local API switch names only the loopback. Only the system's own exceptions come out.

namespace {

// Not the client's own product: its events must never meet those of an update under way on this machine.
const QString CProduto = QStringLiteral("produto-fuzz");
// The operation whose updater is waiting for the confirmation.
const QString CIdAguardado = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");

QStringList Argumentos(const QByteArray &ACarga)
{
    if (ACarga.isEmpty())
        return {};
    return QString::fromUtf8(ACarga).split(QLatin1Char('\n'));
}

// The one argument that starts with ASwitch in any ASCII case, or a null text when none or several do.
QString UnicoComChave(const QStringList &AArgumentos, const QString &AChave, int &AQuantos)
{
    QString achado;
    AQuantos = 0;
    for (const QString &argumento : AArgumentos) {
        if (argumento.size() >= AChave.size() &&
            MesmoTextoASCII(QStringView(argumento).left(AChave.size()), AChave)) {
            ++AQuantos;
            achado = argumento.mid(AChave.size());
        }
    }
    return AQuantos == 1 ? achado : QString();
}

bool EhIdNormalizado(const QString &AId)
{
    try {
        return AId.size() == 36 && NormalizarIdOperacao(AId) == AId && MinusculasASCII(AId) == AId;
    } catch (const EAtualizacaoOperacaoInvalida &) {
        return false;
    }
}

void LerAtualizador(const QStringList &AArgumentos)
{
    TModoAtualizador modo = TModoAtualizador::Operacao;
    QString id;
    LerModoAtualizador(AArgumentos, modo, id);
    EXIGIR_PROPRIEDADE(AArgumentos.size() == 1 && EhIdNormalizado(id));
    const std::pair<QString, TModoAtualizador> chaves[] = {
        {QStringLiteral("/OPERACAOATUALIZACAO="), TModoAtualizador::Operacao},
        {QStringLiteral("/EXECUTARATUALIZACAO="), TModoAtualizador::Execucao},
        {QStringLiteral("/RETOMARATUALIZACAO="), TModoAtualizador::Retomada},
        {QStringLiteral("/EXECUTARRETOMADAATUALIZACAO="), TModoAtualizador::ExecucaoRetomada}};
    int aceitas = 0;
    for (const auto &[chave, modoDaChave] : chaves) {
        int quantos = 0;
        const QString resto = UnicoComChave(AArgumentos, chave, quantos);
        if (quantos == 1) {
            ++aceitas;
            EXIGIR_PROPRIEDADE(modo == modoDaChave && MinusculasASCII(resto) == id);
        }
    }
    EXIGIR_PROPRIEDADE(aceitas == 1);
}

struct TRemocoes
{
    QStringList Ids;
};

TAtualizacaoInicioAplicativo Inicio(const QStringList &AArgumentos,
                                    const std::shared_ptr<TRemocoes> &ARemocoes)
{
    TAtualizacaoInicioAplicativo inicio;
    inicio.Parametros = AArgumentos;
    inicio.PastaPrograma = PastaDoFuzz();
    inicio.RemoverRetomada = [ARemocoes](const QString &AProduto, const QString &AId) {
        EXIGIR_PROPRIEDADE(AProduto == CProduto);
        ARemocoes->Ids.append(AId);
    };
    return inicio;
}

void LerFinalizacao(const QStringList &AArgumentos)
{
    const auto remocoes = std::make_shared<TRemocoes>();
    int quantos = 0;
    const QString id = UnicoComChave(AArgumentos, QStringLiteral("/FINALIZARRETOMADAATUALIZACAO="), quantos);
    bool finalizou = false;
    try {
        finalizou = ProcessarFinalizacaoRetomada(CProduto, Inicio(AArgumentos, remocoes));
    } catch (const Exception &) {
        EXIGIR_PROPRIEDADE(quantos > 0 && remocoes->Ids.isEmpty());
        throw;
    }
    EXIGIR_PROPRIEDADE(finalizou == (quantos == 1));
    if (finalizou)
        EXIGIR_PROPRIEDADE(remocoes->Ids.size() == 1 && EhIdNormalizado(remocoes->Ids.at(0)) &&
                           remocoes->Ids.at(0) == MinusculasASCII(id));
    else
        EXIGIR_PROPRIEDADE(remocoes->Ids.isEmpty());
}

void LerConfirmacao(const QStringList &AArgumentos)
{
    static const std::unique_ptr<TEventoNomeado> aguardado =
        TEventoNomeado::Criar(MontarNomeEventoConfirmado(CProduto, CIdAguardado));
    const auto remocoes = std::make_shared<TRemocoes>();
    int quantos = 0;
    const QString id = UnicoComChave(AArgumentos, QStringLiteral("/OPERACAOATUALIZACAO="), quantos);
    bool confirmou = false;
    try {
        confirmou = ConfirmarInicioAplicativo(CProduto, {}, Inicio(AArgumentos, remocoes));
    } catch (const Exception &) {
        EXIGIR_PROPRIEDADE(quantos > 0 && remocoes->Ids.isEmpty());
        throw;
    }
    EXIGIR_PROPRIEDADE(confirmou == (quantos == 1));
    if (confirmou)
        EXIGIR_PROPRIEDADE(MinusculasASCII(id) == CIdAguardado &&
                           remocoes->Ids == QStringList{CIdAguardado} && aguardado->EstaDefinido());
    else
        EXIGIR_PROPRIEDADE(remocoes->Ids.isEmpty());
}

void LerConfiguracao(const QStringList &AArgumentos)
{
    const TConfiguracaoDesktop configuracao = TConfiguracaoDesktop::Carregar(AArgumentos);
    int quantos = 0;
    UnicoComChave(AArgumentos, QStringLiteral("--api-local="), quantos);
    EXIGIR_PROPRIEDADE(configuracao.APILocal == (quantos == 1));
    if (!configuracao.APILocal)
        return;
    EXIGIR_PROPRIEDADE(configuracao.NomeArquivo.isEmpty() &&
                       (configuracao.URLAPI == QStringLiteral("http://127.0.0.1") ||
                        configuracao.URLAPI == QStringLiteral("http://localhost") ||
                        configuracao.URLAPI.startsWith(QStringLiteral("http://127.0.0.1:")) ||
                        configuracao.URLAPI.startsWith(QStringLiteral("http://localhost:"))));
    const qsizetype doisPontos = configuracao.URLAPI.lastIndexOf(QLatin1Char(':'));
    if (doisPontos > 4) {
        bool ok = false;
        const int porta = configuracao.URLAPI.mid(doisPontos + 1).toInt(&ok);
        EXIGIR_PROPRIEDADE(ok && porta >= 1 && porta <= 65535);
    }
}

using TLeitor = void (*)(const QStringList &);
// The first byte of an input picks its reader by position here: seeds name them in this order.
const TLeitor CLeitores[] = {LerAtualizador, LerFinalizacao, LerConfirmacao, LerConfiguracao};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *ADados, std::size_t ATamanho)
{
    PastaDoFuzz();
    const TEntradaFuzz entrada = DividirEntrada(ADados, ATamanho);
    try {
        CLeitores[entrada.Escolha % std::size(CLeitores)](Argumentos(entrada.Carga));
    } catch (const Exception &) {
    }
    return 0;
}
