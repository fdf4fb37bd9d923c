/*
 * Builds and reads the values exchanged by search sources, the search dialog and the lookup field.
 * An item has three fixed fields and a list of extra ones, and ValorDoCampo reads both kinds by
 * name. Criar goes through CriarComColunas, so both ways of making a configuration meet the same
 * checks. ObterPorNumeroPesquisado builds an exact lookup on top of a source's paged search.
 */
#include "framework/ui/pesquisa_tipos.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"

namespace {

// The one rule for field names, shared by writing and reading, so a name stored in one case is
// found in another.
bool MesmoNome(const QString &A, const QString &B)
{
    return MesmoTextoASCII(A, B);
}

} // namespace

TCampoPesquisa TCampoPesquisa::Criar(const QString &ANome, const QString &AValor,
                                     TPapelVisualPesquisa APapelVisual)
{
    // Filled by position: the arguments must follow the order in which the struct declares its
    // members.
    return TCampoPesquisa{ANome, AValor, APapelVisual};
}

TItemPesquisa TItemPesquisa::PorId(qint64 AId, const QString &ADescricao, const QString &AComplemento)
{
    TItemPesquisa item;
    item.Id = AId;
    // Id 42 gets the code "42", so the lookup field takes an untouched "42" as the item already
    // shown.
    item.Codigo = QString::number(AId);
    item.Descricao = ADescricao;
    item.Complemento = AComplemento;
    return item;
}

void TItemPesquisa::AdicionarCampo(const QString &ANome, const QString &AValor,
                                   TPapelVisualPesquisa APapelVisual)
{
    // A repeated name overwrites value and role in place, so this method keeps one entry per name
    // and the first insertion's order.
    for (TCampoPesquisa &campo : Campos) {
        if (MesmoNome(campo.Nome, ANome)) {
            campo.Valor = AValor;
            campo.PapelVisual = APapelVisual;
            return;
        }
    }
    Campos.append(TCampoPesquisa::Criar(ANome, AValor, APapelVisual));
}

TPapelVisualPesquisa TItemPesquisa::PapelDoCampo(const QString &ANome) const
{
    // Searches the extra fields only. "descricao" therefore has the default role unless an extra
    // field of that name was added to carry another.
    for (const TCampoPesquisa &campo : Campos) {
        if (MesmoNome(campo.Nome, ANome))
            return campo.PapelVisual;
    }
    return pvpPadrao;
}

QString TItemPesquisa::ValorDoCampo(const QString &ANome) const
{
    // The fixed names are tested first, so an extra field called "codigo" can lend its role but
    // never replaces this value.
    if (MesmoNome(ANome, QStringLiteral("codigo")))
        return Codigo;
    if (MesmoNome(ANome, QStringLiteral("descricao")))
        return Descricao;
    if (MesmoNome(ANome, QStringLiteral("complemento")))
        return Complemento;
    for (const TCampoPesquisa &campo : Campos) {
        if (MesmoNome(campo.Nome, ANome))
            return campo.Valor;
    }
    // An unknown name and a field stored empty look the same to the caller.
    return QString();
}

TColunaPesquisa TColunaPesquisa::Criar(const QString &ACampo, const QString &ARotulo, int ALargura,
                                       TAlinhamentoPesquisa AAlinhamento)
{
    // The member Valor keeps its default of false; ComoValor returns a copy with it set.
    return TColunaPesquisa{ACampo, ARotulo, ALargura, AAlinhamento};
}

TConfiguracaoPesquisa TConfiguracaoPesquisa::CriarComColunas(const QString &ATitulo,
                                                             const QString &ARotuloPesquisa,
                                                             const QList<TColunaPesquisa> &AColunas,
                                                             bool APesquisarTextoNoCodigo, int ATamanhoPagina,
                                                             int ALarguraJanela, int AAlturaJanela)
{
    // The limits themselves are accepted: one column, a page of 1 row, and a window of 640 by 420.
    if (AColunas.isEmpty())
        throw EArgumentException(QStringLiteral("O lookup deve possuir ao menos uma coluna."));
    if (ATamanhoPagina <= 0)
        throw EArgumentOutOfRangeException(QStringLiteral("ATamanhoPagina"));
    if (ALarguraJanela < 640)
        throw EArgumentOutOfRangeException(QStringLiteral("ALarguraJanela"));
    if (AAlturaJanela < 420)
        throw EArgumentOutOfRangeException(QStringLiteral("AAlturaJanela"));
    TConfiguracaoPesquisa configuracao;
    configuracao.Titulo = ATitulo;
    configuracao.RotuloPesquisa = ARotuloPesquisa;
    configuracao.Colunas = AColunas;
    configuracao.PesquisarTextoNoCodigo = APesquisarTextoNoCodigo;
    configuracao.TamanhoPagina = ATamanhoPagina;
    configuracao.LarguraJanela = ALarguraJanela;
    configuracao.AlturaJanela = AAlturaJanela;
    return configuracao;
}

TConfiguracaoPesquisa TConfiguracaoPesquisa::Criar(const QString &ATitulo, const QString &ARotuloCodigo,
                                                   const QString &ARotuloDescricao,
                                                   const QString &ARotuloComplemento,
                                                   bool APesquisarTextoNoCodigo, int ALarguraJanela,
                                                   int AAlturaJanela)
{
    QList<TColunaPesquisa> colunas;
    // Both layouts share out 720 pixels: 130 + 590 for two columns, 120 + 430 + 170 for three. A
    // caption of blanks counts as none.
    if (Trim(ARotuloComplemento).isEmpty()) {
        colunas = {TColunaPesquisa::Criar(QStringLiteral("codigo"), ARotuloCodigo, 130),
                   TColunaPesquisa::Criar(QStringLiteral("descricao"), ARotuloDescricao, 590)};
    } else {
        colunas = {TColunaPesquisa::Criar(QStringLiteral("codigo"), ARotuloCodigo, 120),
                   TColunaPesquisa::Criar(QStringLiteral("descricao"), ARotuloDescricao, 430),
                   TColunaPesquisa::Criar(QStringLiteral("complemento"), ARotuloComplemento, 170)};
    }
    // The description caption also labels the search box, and the page size is fixed at 50 rows.
    return CriarComColunas(ATitulo, ARotuloDescricao, colunas, APesquisarTextoNoCodigo, 50, ALarguraJanela,
                           AAlturaJanela);
}

bool ObterPorNumeroPesquisado(IFontePesquisa &AFonte, const QString &ANumero, TItemPesquisa &AItem)
{
    // Emptied first, so a caller that gets false, or an exception from the search, does not keep
    // an earlier item.
    AItem = TItemPesquisa();
    const QString numero = Trim(ANumero);
    if (numero.isEmpty())
        return false;
    // Two rows are enough to tell a single match from several. If "12" finds "12" and "112", the
    // size is 2 and the answer is false, even though one code is equal.
    const TPaginaPesquisa pagina = AFonte.Pesquisar(1, 2, numero);
    if (pagina.Itens.size() != 1 || pagina.Itens.first().Codigo != numero)
        return false;
    AItem = pagina.Itens.first();
    return true;
}
