/*
 * Adds operational function ids to the person requests sent to "/colaboradores". DefinirFuncoes
 * holds the ids, Complemento hands the base class one callback that puts them in the body and one
 * that reads the functions back from the answer, and DescartarPendentes drops what was held.
 */
#include "people/person/colaborador_acesso_remoto.h"

#include "framework/base/excecoes.h"
#include "framework/http/resposta_api.h"

TColaboradorAcessoRemoto::TColaboradorAcessoRemoto(THTTP *AHTTP,
                                                   std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TPessoaPapelAcessoRemoto(AHTTP, std::move(AContexto), QStringLiteral("/colaboradores"),
                               QStringLiteral("O"), QStringLiteral("colaborador"))
{}

void TColaboradorAcessoRemoto::DefinirFuncoes(const QList<int> &AIdsFuncoes)
{
    for (const int id : AIdsFuncoes)
        if (id < 1)
            throw EArgumentException(
                QStringLiteral("As funções operacionais devem possuir códigos válidos."));
    FIdsFuncoes = AIdsFuncoes;
    // The flag, not the list, marks a pending change, so an empty list is still written, as an
    // empty array.
    FFuncoesInformadas = true;
}

void TColaboradorAcessoRemoto::DescartarPendentes()
{
    FFuncoesInformadas = false;
    FIdsFuncoes.clear();
}

TComplementoPessoa TColaboradorAcessoRemoto::Complemento()
{
    TComplementoPessoa complemento;
    // With nothing pending, Escrever stays unset and the body gets no "funcoes_operacionais"
    // member. The ids are captured by copy, so a later DescartarPendentes does not alter the
    // callback.
    if (FFuncoesInformadas)
        complemento.Escrever = [ids = FIdsFuncoes](TJSONValor &ACorpo) {
            TJSONValor funcoes = TJSONValor::Lista();
            for (const int id : ids)
                funcoes.AdicionarItem(TJSONValor::Inteiro(id));
            ACorpo.AdicionarMembro(QStringLiteral("funcoes_operacionais"), funcoes);
        };
    // This callback holds this, so it must not outlive the object.
    complemento.Ler = [this](const THTTPResposta &AResposta, const TJSONValor &ACorpo) {
        TMensagensListaAPI mensagens;
        mensagens.Ausente = QStringLiteral("A API não retornou as funções operacionais do colaborador.");
        mensagens.ItemInvalido = QStringLiteral("A API retornou uma função operacional inválida.");
        // The assignment runs last: if reading throws, the earlier FFuncoesAtuais remain.
        FFuncoesAtuais = LerItensDaResposta<TColaboradorFuncaoOperacional>(
            AResposta,
            LerListaDaResposta(AResposta, ACorpo, QStringLiteral("funcoes_operacionais"), mensagens),
            mensagens, [](const TJSONValor &AItem) {
                return TColaboradorFuncaoOperacional{
                    LerInteiroJSON(AItem, QStringLiteral("id_funcao_operacional")),
                    LerTextoJSON(AItem, QStringLiteral("descricao_funcao_operacional"))};
            });
    };
    return complemento;
}
