#include "catalog/cadastro_simples_acesso_remoto.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/http/http.h"
#include "framework/http/resposta_api.h"
#include "framework/json/json.h"

namespace {

void ExigirTexto(const QString &AValor, const QString &AMensagem)
{
    if (TextoVazioOuBranco(AValor))
        throw EArgumentException(AMensagem);
}

QString CaminhoDoRegistro(const TCadastroSimplesConfiguracao &AConfiguracao, int AId)
{
    return AConfiguracao.Rota() + QLatin1Char('/') + QString::number(AId);
}

QString EscreverRegistro(const TCadastroSimplesConfiguracao &AConfiguracao,
                         const TCadastroSimplesGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(AConfiguracao.CampoJSONDescricao(), TJSONValor::Texto(ADados.Descricao));
    objeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(ADados.Ativo));
    if (AConfiguracao.PossuiPadrao())
        objeto.AdicionarMembro(AConfiguracao.CampoJSONPadrao(), TJSONValor::Booleano(ADados.Padrao));
    // A new record has no version yet; the API answers with the one it gave the record.
    if (ADados.Versao > 0)
        objeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(ADados.Versao));
    // The writer's output is pure ASCII.
    return QString::fromLatin1(EscreverJSON(objeto));
}

QString MensagemDadosInvalidos(const TCadastroSimplesConfiguracao &AConfiguracao)
{
    return Formatar(QStringLiteral("A API retornou dados inválidos para %s."), AConfiguracao.NomeSingular());
}

TCadastroSimplesItem LerRegistro(const TCadastroSimplesConfiguracao &AConfiguracao, const TJSONValor &AObjeto)
{
    TCadastroSimplesItem item;
    item.Id = LerInteiroJSON(AObjeto, AConfiguracao.CampoJSONId());
    // Older records may carry no uuid: anything but text reads as none.
    const TJSONValor *uuid = AObjeto.Membro(AConfiguracao.CampoJSONUuid());
    if (uuid && uuid->EhTexto())
        item.Uuid = uuid->ValorTexto();
    item.Descricao = LerTextoJSON(AObjeto, AConfiguracao.CampoJSONDescricao());
    item.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    if (AConfiguracao.PossuiPadrao()) {
        // Lenient on purpose: a record the API does not flag as the default is simply not the default.
        const TJSONValor *padrao = AObjeto.Membro(AConfiguracao.CampoJSONPadrao());
        item.Padrao = padrao && padrao->EhBooleano() && padrao->ValorBooleano();
    }
    item.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    return item;
}

TCadastroSimplesItem LerRespostaRegistro(const TCadastroSimplesConfiguracao &AConfiguracao,
                                         const THTTPResposta &AResposta)
{
    return LerRegistro(AConfiguracao, LerObjetoDaResposta(AResposta, MensagemDadosInvalidos(AConfiguracao)));
}

QList<TCadastroSimplesItem> LerRespostaLista(const TCadastroSimplesConfiguracao &AConfiguracao,
                                             const THTTPResposta &AResposta)
{
    const TJSONValor corpo =
        LerObjetoDaResposta(AResposta, Formatar(QStringLiteral("A API retornou uma lista inválida de %s."),
                                                AConfiguracao.NomePlural()));
    const TJSONValor *dados = corpo.Membro(u"dados");
    if (!dados || !dados->EhLista())
        LevantarRespostaInvalida(AResposta, Formatar(QStringLiteral("A API não retornou a lista de %s."),
                                                     AConfiguracao.NomePlural()));

    QList<TCadastroSimplesItem> itens;
    itens.reserve(dados->Itens().size());
    for (const TJSONValor &elemento : dados->Itens()) {
        if (!elemento.EhObjeto())
            LevantarRespostaInvalida(AResposta, MensagemDadosInvalidos(AConfiguracao));
        itens.append(LerRegistro(AConfiguracao, elemento));
    }
    return itens;
}

} // namespace

TCadastroSimplesConfiguracao
TCadastroSimplesConfiguracao::Criar(const QString &ARota, const QString &ACampoJSONId,
                                    const QString &ACampoJSONDescricao, const QString &ANomeSingular,
                                    const QString &ANomePlural, const QString &ACampoJSONPadrao)
{
    if (!ARota.startsWith(QLatin1Char('/')))
        throw EArgumentException(QStringLiteral("ARota deve começar com uma barra."));
    ExigirTexto(ACampoJSONId, QStringLiteral("ACampoJSONId deve ser informado."));
    ExigirTexto(ACampoJSONDescricao, QStringLiteral("ACampoJSONDescricao deve ser informado."));
    ExigirTexto(ANomeSingular, QStringLiteral("ANomeSingular deve ser informado."));
    ExigirTexto(ANomePlural, QStringLiteral("ANomePlural deve ser informado."));

    TCadastroSimplesConfiguracao configuracao;
    configuracao.FCampoJSONDescricao = ACampoJSONDescricao;
    configuracao.FCampoJSONId = ACampoJSONId;
    configuracao.FCampoJSONPadrao = ACampoJSONPadrao;
    configuracao.FNomePlural = ANomePlural;
    configuracao.FNomeSingular = ANomeSingular;
    configuracao.FRota = ARota;
    return configuracao;
}

QString TCadastroSimplesConfiguracao::CampoJSONUuid() const
{
    return QStringLiteral("uuid_") + FCampoJSONId.mid(3);
}

TCadastroSimplesAcessoRemoto::TCadastroSimplesAcessoRemoto(
    THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto,
    const TCadastroSimplesConfiguracao &AConfiguracao)
    : TAcessoRemotoBase(AHTTP, std::move(AContexto))
    , FConfiguracao(AConfiguracao)
{}

QList<TCadastroSimplesItem> TCadastroSimplesAcessoRemoto::Listar(const QString &APesquisa,
                                                                 bool ASomenteAtivos)
{
    ExigirContexto();
    const TCredenciaisAcesso credenciais = LerCredenciais();
    const QString caminho =
        Formatar(QStringLiteral("%s?somente_ativos=%s&pesquisa=%s"), FConfiguracao.Rota(),
                 ASomenteAtivos ? QStringLiteral("true") : QStringLiteral("false"), CodificarURL(APesquisa));
    const THTTPResposta resposta = HTTP().GetComEmpresaUnidadeOp(
        caminho, credenciais.Token, credenciais.IdEmpresa, credenciais.IdUnidadeOp);
    ExigirStatus(resposta, 200);
    return LerRespostaLista(FConfiguracao, resposta);
}

TCadastroSimplesItem TCadastroSimplesAcessoRemoto::Obter(int AId)
{
    ExigirContexto();
    const TCredenciaisAcesso credenciais = LerCredenciais();
    const THTTPResposta resposta =
        HTTP().GetComEmpresaUnidadeOp(CaminhoDoRegistro(FConfiguracao, AId), credenciais.Token,
                                      credenciais.IdEmpresa, credenciais.IdUnidadeOp);
    ExigirStatus(resposta, 200);
    return LerRespostaRegistro(FConfiguracao, resposta);
}

TCadastroSimplesItem TCadastroSimplesAcessoRemoto::Criar(const TCadastroSimplesGravacao &ADados)
{
    ExigirContexto();
    const TCredenciaisAcesso credenciais = LerCredenciais();
    const THTTPResposta resposta =
        HTTP().PostComEmpresaUnidadeOp(FConfiguracao.Rota(), EscreverRegistro(FConfiguracao, ADados),
                                       credenciais.Token, credenciais.IdEmpresa, credenciais.IdUnidadeOp);
    ExigirStatus(resposta, 201);
    return LerRespostaRegistro(FConfiguracao, resposta);
}

TCadastroSimplesItem TCadastroSimplesAcessoRemoto::Atualizar(int AId, const TCadastroSimplesGravacao &ADados)
{
    ExigirContexto();
    const TCredenciaisAcesso credenciais = LerCredenciais();
    const THTTPResposta resposta = HTTP().PutComEmpresaUnidadeOp(
        CaminhoDoRegistro(FConfiguracao, AId), EscreverRegistro(FConfiguracao, ADados), credenciais.Token,
        credenciais.IdEmpresa, credenciais.IdUnidadeOp);
    ExigirStatus(resposta, 200);
    return LerRespostaRegistro(FConfiguracao, resposta);
}

void TCadastroSimplesAcessoRemoto::Excluir(int AId)
{
    ExigirContexto();
    const TCredenciaisAcesso credenciais = LerCredenciais();
    ExigirStatus(HTTP().DeleteComEmpresaUnidadeOp(CaminhoDoRegistro(FConfiguracao, AId), credenciais.Token,
                                                  credenciais.IdEmpresa, credenciais.IdUnidadeOp),
                 204);
}
